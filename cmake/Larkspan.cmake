# larkspan_test(NAME name SOURCES ... LIBS ... [QT])
# One GoogleTest executable per library, built outside the program directory. QT marks a
# test whose main creates a QApplication (it links the shared Qt test main).
function(larkspan_test)
    if(NOT LARKSPAN_TESTS)
        return()
    endif()
    cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    if(T_QT)
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} larkspan_qt_test_main GTest::gtest)
    else()
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    endif()
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${LARKSPAN_TEST_DIR})
    target_compile_definitions(${T_NAME} PRIVATE
        LARKSPAN_BIN_DIR="${LARKSPAN_BIN_DIR}"
        LARKSPAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${T_NAME}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# The engines are console programs that the main program starts for every computation and
# that end within a few hundredths of a second, so their start-up is a good part of a run:
# loading and relocating libstdc++ and libsqlite3 took a fifth of Forsel's instructions.
# larkspan_engine_program(target) links a release engine with libstdc++, libgcc and,
# where the static library is installed, SQLite inside it, leaving only the C library to
# load. Sanitizer builds keep the shared libraries: the sanitizers replace operator new and
# the allocator there.
find_library(LARKSPAN_SQLITE_STATIC NAMES libsqlite3.a)
if(NOT LARKSPAN_SANITIZE)
    if(LARKSPAN_SQLITE_STATIC)
        message(STATUS "Release engines: SQLite linked in from ${LARKSPAN_SQLITE_STATIC}")
    else()
        message(STATUS "Release engines: no libsqlite3.a found, SQLite stays a shared library "
                       "(libsqlite3-dev installs it)")
    endif()
endif()
# SQLite for a library of the engines: the static library in a program marked
# LARKSPAN_STATIC_RUNTIME, the shared one in every other (the tests, the section designer).
add_library(larkspan_sqlite INTERFACE)
set(larkspan_static_sqlite
    "$<AND:$<BOOL:$<TARGET_PROPERTY:LARKSPAN_STATIC_RUNTIME>>,$<BOOL:${LARKSPAN_SQLITE_STATIC}>>")
target_link_libraries(larkspan_sqlite INTERFACE
    "$<${larkspan_static_sqlite}:${LARKSPAN_SQLITE_STATIC};Threads::Threads;${CMAKE_DL_LIBS};m>"
    "$<$<NOT:${larkspan_static_sqlite}>:SQLite::SQLite3>")

function(larkspan_engine_program target)
    if(LARKSPAN_SANITIZE)
        return()
    endif()
    set_property(TARGET ${target} PROPERTY LARKSPAN_STATIC_RUNTIME ON)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc LINKER:-O1
        LINKER:--as-needed)
endfunction()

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
# loading and relocating shared libraries (and the page faults that costs) took a good part
# of Forsel's time. larkspan_engine_program(target) links a release engine -static-pie, the C
# library, libstdc++, libgcc and SQLite inside it, so that nothing is loaded when it starts.
# Where the static C library or libsqlite3.a is not installed, it links libstdc++ and libgcc
# (and SQLite where it can) inside and loads the rest. Sanitizer builds keep the shared
# libraries: the sanitizers replace operator new and the allocator there.
find_library(LARKSPAN_SQLITE_STATIC NAMES libsqlite3.a)
set(LARKSPAN_STATIC_PIE OFF)
if(NOT LARKSPAN_SANITIZE)
    if(LARKSPAN_SQLITE_STATIC)
        include(CheckCXXSourceCompiles)
        set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
        check_cxx_source_compiles("int main() { return 0; }" LARKSPAN_STATIC_C_LIBRARY)
        unset(CMAKE_REQUIRED_LINK_OPTIONS)
        if(LARKSPAN_STATIC_C_LIBRARY)
            set(LARKSPAN_STATIC_PIE ON)
            message(STATUS "Release engines: linked -static-pie, SQLite from "
                           "${LARKSPAN_SQLITE_STATIC}")
        else()
            message(STATUS "Release engines: the C library cannot be linked statically, the "
                           "engines load it; SQLite linked in from ${LARKSPAN_SQLITE_STATIC}")
        endif()
    else()
        message(STATUS "Release engines: no libsqlite3.a found, the engines load SQLite and the "
                       "C library (libsqlite3-dev installs it)")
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
    if(LARKSPAN_STATIC_PIE)
        # SQLite's extension loading refers to dlopen, which a static program cannot use
        # soundly: the link sends those references to refusals of the engine's own (the
        # engines load no extension), and is kept free of the warnings of anything else that
        # would need the shared libraries at run time.
        target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/engines/common/NoDynamicLoading.cpp)
        target_link_options(${target} PRIVATE -static-pie LINKER:-O1
            LINKER:--wrap=dlopen,--wrap=dlsym,--wrap=dlclose,--wrap=dlerror)
        if(LARKSPAN_WERROR)
            target_link_options(${target} PRIVATE LINKER:--fatal-warnings)
        endif()
    else()
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc LINKER:-O1
            LINKER:--as-needed)
    endif()
endfunction()

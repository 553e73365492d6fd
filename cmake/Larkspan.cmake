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

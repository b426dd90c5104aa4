# mrv_add_gtest(name SOURCES... [LIBS ...]): one GoogleTest program, registered
# with ctest as one test that writes its results as XML for the summary line.
# Cross builds run it through CMAKE_CROSSCOMPILING_EMULATOR (Wine).
#
# The test passes only when GoogleTest printed its PASSED line for at least
# one test and no FAILED line: a program that never ran (a 32-bit program
# under a Wine without 32-bit support exits 0 in silence) or crashed half-way
# fails.
function(mrv_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE mrvcore GTest::gtest_main ${ARG_LIBS})
    if(WIN32)
        target_link_options(${name} PRIVATE -static)
    endif()
    mrv_gtest_report_path(report ${name})
    add_test(NAME ${name}
             COMMAND ${name} --gtest_output=xml:${report}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    mrv_gtest_pass_rules(${name})
endfunction()

# Where a GoogleTest program writes its XML report. Under Wine only a path
# with a drive letter works (Z: maps the Unix root).
function(mrv_gtest_report_path out name)
    set(path ${CMAKE_BINARY_DIR}/test-results/${name}.xml)
    if(CMAKE_CROSSCOMPILING)
        set(path Z:${path})
    endif()
    set(${out} ${path} PARENT_SCOPE)
endfunction()

# At least one test passed and none failed, for every run of a GoogleTest
# program (mrv_add_gtest's own, and extra runs under other settings).
function(mrv_gtest_pass_rules test)
    set_tests_properties(${test} PROPERTIES
        PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [1-9]"
        FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
endfunction()

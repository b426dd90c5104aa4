# mrv_add_gtest(name SOURCES... [LIBS ...]): one GoogleTest program, registered
# with ctest as one test that writes its results as XML for the summary line.
# Cross builds run it through CMAKE_CROSSCOMPILING_EMULATOR (Wine).
function(mrv_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE mrvcore GTest::gtest_main ${ARG_LIBS})
    if(WIN32)
        target_link_options(${name} PRIVATE -static)
    endif()
    add_test(NAME ${name}
             COMMAND ${name} --gtest_output=xml:${CMAKE_BINARY_DIR}/test-results/${name}.xml
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# mrv_string_table_object(out): the program's string table (resources/strings.rc)
# compiled by windres into an object of the current binary folder, for the
# Win32 programs and tests that show the core's messages. Sets `out` to its path.
function(mrv_string_table_object out)
    set(object ${CMAKE_CURRENT_BINARY_DIR}/strings_rc.o)
    add_custom_command(OUTPUT ${object}
        COMMAND ${CMAKE_RC_COMPILER} -I ${MRV_ROOT} -O coff
                -i ${MRV_ROOT}/resources/strings.rc -o ${object}
        DEPENDS ${MRV_ROOT}/resources/strings.rc ${MRV_ROOT}/resources/strings.h
        VERBATIM)
    set_source_files_properties(${object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    set(${out} ${object} PARENT_SCOPE)
endfunction()

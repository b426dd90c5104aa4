# Run by CPack after staging the install and before packing it: every file
# and folder gets the time of SOURCE_DATE_EPOCH (else 1 January 1980 UTC,
# the earliest a zip holds), so a package holds no time of its build.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    set(epoch 315532800)
endif()
execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY} -exec touch -h -d @${epoch} {} +
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not set the time of the staged files")
endif()

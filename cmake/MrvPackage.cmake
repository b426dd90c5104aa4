# The packages: a Debian package from the native build, a zip from the i686
# (Windows) build. scripts/package.sh makes both from a clean tree.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "MARVOK Self-Extracting developers")
set(CPACK_PACKAGE_CONTACT "MARVOK Self-Extracting developers <marvok@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "packer and extractor of MARVOK self-extracting archives")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
# Every staged file gets the time of SOURCE_DATE_EPOCH before it is packed.
set(CPACK_PRE_BUILD_SCRIPTS ${MRV_ROOT}/cmake/MrvPackageTimes.cmake)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win32)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The self-extracting programs it makes run on Windows, or under Wine.
    set(CPACK_DEBIAN_PACKAGE_SUGGESTS wine)
    # (the first line, the summary, is CPACK_PACKAGE_DESCRIPTION_SUMMARY)
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "mrvpack makes MARVOK archives and self-extracting Windows programs (stored
or PPMd-compressed entries, volumes, scrambling, a configuration string that
presets the destination and starts a program afterwards). mrvx lists, tests
and extracts such archives and programs on Linux. The package holds the
32-bit and 64-bit Windows self-extractor stubs that mrvpack --sfx uses.")
endif()
include(CPack)

# What `cmake --install` puts where, and the packages CPack makes of it.
#
# Linux (the native build): PREFIX/bin/mrvpack and mrvx, the stubs in
# PREFIX/share/marvok (the i686 one as mrvstub.exe, which mrvpack takes by
# default, and mrvstub-x86_64.exe), the documentation in
# PREFIX/share/doc/marvok and a man page per tool. The stubs are Windows
# programs made by the i686 and x86_64 builds: their paths are given here.
#
# Windows (the i686 build): one folder with mrvpack.exe, mrvx.exe and the
# stub beside them, the documentation and a short readme.
set(MRV_DOC_FILES
    ${MRV_ROOT}/docs/tools.md ${MRV_ROOT}/docs/stub.md
    ${MRV_ROOT}/docs/stub-libraries-and-signing.md
    ${MRV_ROOT}/docs/screenshot-main.png ${MRV_ROOT}/docs/screenshot-main-192dpi.png
    ${MRV_ROOT}/docs/screenshot-replace.png ${MRV_ROOT}/docs/screenshot-chooser.png)

if(NOT WIN32)
    set(MRV_STUB_I686 ${MRV_ROOT}/build/i686/ui/mrvstub.exe CACHE FILEPATH
        "The i686 self-extractor stub that the install puts beside the tools")
    set(MRV_STUB_X86_64 ${MRV_ROOT}/build/x86_64/ui/mrvstub.exe CACHE FILEPATH
        "The x86_64 self-extractor stub that the install puts beside the tools")

    # Man pages and the Debian changelog gzip-compressed without a name or a
    # time stamp inside, so that two builds give the same bytes.
    set(MRV_PACKAGED ${PROJECT_BINARY_DIR}/packaged)
    set(mrv_compressed)
    foreach(page mrvpack mrvx)
        configure_file(${MRV_ROOT}/docs/man/${page}.1.in ${MRV_PACKAGED}/${page}.1 @ONLY)
        list(APPEND mrv_compressed ${page}.1)
    endforeach()
    configure_file(${MRV_ROOT}/packaging/debian/changelog.in ${MRV_PACKAGED}/changelog.Debian @ONLY)
    list(APPEND mrv_compressed changelog.Debian)
    set(mrv_gz)
    foreach(file ${mrv_compressed})
        add_custom_command(OUTPUT ${MRV_PACKAGED}/${file}.gz
            COMMAND gzip -9n -c ${file} > ${file}.gz
            DEPENDS ${MRV_PACKAGED}/${file}
            WORKING_DIRECTORY ${MRV_PACKAGED})
        list(APPEND mrv_gz ${MRV_PACKAGED}/${file}.gz)
    endforeach()
    add_custom_target(mrv_compressed_docs ALL DEPENDS ${mrv_gz})

    install(TARGETS mrvpack mrvx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # A missing stub stops the install with the command that makes it,
    # rather than leaving an mrvpack that cannot write --sfx programs.
    foreach(arch i686 x86_64)
        if(arch STREQUAL i686)
            set(variable MRV_STUB_I686)
            set(name mrvstub.exe)
        else()
            set(variable MRV_STUB_X86_64)
            set(name mrvstub-x86_64.exe)
        endif()
        set(stub ${${variable}})
        install(CODE "if(NOT EXISTS \"${stub}\")
    message(FATAL_ERROR \"the ${arch} stub ${stub} is not built: build it with\\n  cmake -S ${MRV_ROOT} -B ${MRV_ROOT}/build/${arch} -DCMAKE_TOOLCHAIN_FILE=${MRV_ROOT}/cmake/toolchain-${arch}-mingw.cmake\\n  cmake --build ${MRV_ROOT}/build/${arch} --target mrvstub\\nor name it with -D${variable}=PATH\")
endif()")
        install(FILES ${stub} DESTINATION ${MRV_DATA_FOLDER} RENAME ${name})
    endforeach()
    install(FILES ${MRV_PACKAGED}/mrvpack.1.gz ${MRV_PACKAGED}/mrvx.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${MRV_ROOT}/README.md ${MRV_ROOT}/packaging/debian/copyright
                  ${MRV_PACKAGED}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${MRV_DOC_FILES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
else()
    install(TARGETS mrvpack mrvx RUNTIME DESTINATION .)
    if(TARGET mrvstub)
        install(TARGETS mrvstub RUNTIME DESTINATION .)
    endif()
    configure_file(${MRV_ROOT}/packaging/windows/readme.txt.in
                   ${PROJECT_BINARY_DIR}/packaged/readme.txt @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${PROJECT_BINARY_DIR}/packaged/readme.txt ${MRV_ROOT}/README.md DESTINATION .)
    install(FILES ${MRV_DOC_FILES} DESTINATION docs)
endif()

include(${MRV_ROOT}/cmake/MrvPackage.cmake)

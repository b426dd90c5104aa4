# The version (project() in the top CMakeLists.txt) and the install layout,
# handed to the sources through the generated resources/version.h.
include(GNUInstallDirs)
set(MRV_DATA_FOLDER ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})
# mrvpack looks for the stub from its own folder, so the installed tree can
# be moved: the relative way from the bin folder to the data folder.
file(RELATIVE_PATH MRV_STUB_FROM_PROGRAM
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${MRV_DATA_FOLDER})
configure_file(${MRV_ROOT}/resources/version.h.in
               ${PROJECT_BINARY_DIR}/generated/resources/version.h @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)

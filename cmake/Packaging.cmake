# cmake --install: the game, its assets, a desktop entry and the icon under one prefix;
# cpack: the same as a Debian package whose dependencies come from the libraries it links.
#   cmake --install build/release --prefix /tmp/rm     then /tmp/rm/bin/rocket-mission
include(GNUInstallDirs)
# The game looks for its assets here, relative to the installed binary.
set(RM_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/rocket-mission/assets)
install(TARGETS rocket-mission RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${RM_INSTALL_ASSETS})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/rocket-mission.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RM_APP_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rocket-mission)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_CONTACT "Rocket Mission developers <dev@rocket-mission.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual 3D space-mission game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps names the packages of the shared libraries the binary links; the fonts and the
# GL drivers are loaded at run time, and so is the HTTP client (libcurl.so.4, opened at the first
# request), so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-wqy-microhei, libgl1-mesa-dri, libcurl4")
include(CPack)

# Installation: the binary, its assets, and the desktop entry, icons and AppStream metainfo in
# the standard places below CMAKE_INSTALL_PREFIX. CPack makes a Debian package of the same.
include(GNUInstallDirs)
set(RINGSIDE_APP_ID io.github.ringside.Ringside)
set(RINGSIDE_RELEASE_DATE 2026-12-25)  # the day PROJECT_VERSION was set

install(TARGETS ringside RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Found at run time as <prefix>/bin/../share/ringside.
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ringside)
install(FILES packaging/${RINGSIDE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# packaging/icons/<size>.png, drawn by tools/make_icons.
file(GLOB RINGSIDE_ICONS CONFIGURE_DEPENDS packaging/icons/*.png)
foreach(icon ${RINGSIDE_ICONS})
  get_filename_component(size ${icon} NAME_WE)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${RINGSIDE_APP_ID}.png)
endforeach()
configure_file(packaging/${RINGSIDE_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${RINGSIDE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${RINGSIDE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# `cpack` in the build folder writes ringside_<version>_<arch>.deb. The library dependencies are
# read off the binary (dpkg-shlibdeps); what it loads by other means is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ringside)
set(CPACK_PACKAGE_VENDOR "Ringside developers")
set(CPACK_PACKAGE_CONTACT "Ringside developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics-driven ragdoll wrestling game")
set(CPACK_PACKAGE_DESCRIPTION "Two fighters, each an active ragdoll of rigid body parts and motorised
joints, balance, walk, punch, bleed and lose limbs in a ring. Play against
the computer, two players on one keyboard, or two machines on a local
network; every round can be watched again at once.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libepoxy opens the GL library itself; the interface draws with DejaVu Sans.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

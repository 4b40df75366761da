# What `cmake --install` puts where, and the Debian package made from it (`make package`).
include(GNUInstallDirs)

set(CONE_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/art/icon/cone-kitchen.svg)
set(CONE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(CONE_ICON_OUTPUTS "")
foreach(px 48 64 128 256 512)
  set(out ${CONE_ICON_DIR}/${px}/cone-kitchen.png)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CONE_ICON_DIR}/${px}
    COMMAND ${RSVG_CONVERT} -w ${px} -h ${px} -o ${out} ${CONE_ICON_SVG}
    DEPENDS ${CONE_ICON_SVG} VERBATIM)
  list(APPEND CONE_ICON_OUTPUTS ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${CONE_ICON_OUTPUTS})

install(TARGETS cone-kitchen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed game finds its assets at ../share/cone-kitchen beside bin/.
install(DIRECTORY ${CONE_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cone-kitchen)
install(FILES ${CONE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/cone-kitchen.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/io.github.conekitchen.ConeKitchen.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/cone-kitchen.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cone-kitchen)
set(CPACK_PACKAGE_VENDOR "The Cone Kitchen developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make an ice-cream cone step by step")
set(CPACK_PACKAGE_INSTALL_DIRECTORY cone-kitchen)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Cone Kitchen developers <cone-kitchen@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The runtime libraries come from what the binary links (dpkg-shlibdeps); the font and
# the tools the desktop host starts are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A children's kitchen game.\n Set out the ingredients, mix the batter, bake the cone against the timer, fill it at the\n soft-serve machine, decorate it, and watch a girl eat it bite by bite.")
include(CPack)

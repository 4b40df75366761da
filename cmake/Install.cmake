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

# Debian's layout: a game's executable goes in games/ under the prefix (/usr/games in the
# package, /usr/local/games for `make install`), and so does a plain `cmake --install`.
# The game finds its assets at ../share/cone-kitchen beside its folder, so the folder is
# one level below the prefix: -DCONE_INSTALL_GAMEDIR=bin puts it in bin/ instead.
set(CONE_INSTALL_GAMEDIR games CACHE STRING "folder under the prefix for the executable (games or bin)")
if(NOT CONE_INSTALL_GAMEDIR MATCHES "^[^/]+$" OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(FATAL_ERROR "CONE_INSTALL_GAMEDIR must be one folder (games, bin) and CMAKE_INSTALL_DATADIR "
                      "share: the game looks for its assets at ../share/cone-kitchen beside itself")
endif()
install(TARGETS cone-kitchen RUNTIME DESTINATION ${CONE_INSTALL_GAMEDIR})
install(DIRECTORY ${CONE_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cone-kitchen)
install(FILES ${CONE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/io.github.conekitchen.ConeKitchen.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Debian's machine-readable copyright file: the licences of the game and of what it takes
# from elsewhere.
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cone-kitchen)

# The man page lists the screens `--start-scene` takes from the game's screen table, as
# `--help` prints them; the installed page is this one.
set(CONE_MAN_PAGE ${CMAKE_BINARY_DIR}/packaging/cone-kitchen.6)
add_custom_command(OUTPUT ${CONE_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:cone-kitchen> -DIN=${CMAKE_SOURCE_DIR}/packaging/cone-kitchen.6
          -DOUT=${CONE_MAN_PAGE} -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  DEPENDS cone-kitchen ${CMAKE_SOURCE_DIR}/packaging/cone-kitchen.6 ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "man page with the screens of the table")
add_custom_target(manpage ALL DEPENDS ${CONE_MAN_PAGE})

# The menu entry's Exec and the man page name the installed executable and assets, so they
# are written when the prefix is known, at install time (for the package cpack installs
# with the prefix /usr into a staging DESTDIR). Man pages and the changelog are gzipped
# as Debian ships them (-9n: no name or time stamp in the header, the same bytes each time).
find_program(GZIP_EXECUTABLE gzip REQUIRED)
install(CODE "
  set(cone_packaging [[${CMAKE_SOURCE_DIR}/packaging]])
  set(cone_manpage [[${CONE_MAN_PAGE}]])
  set(cone_gamedir [[${CONE_INSTALL_GAMEDIR}]])
  set(cone_datadir [[${CMAKE_INSTALL_DATADIR}]])
  set(cone_mandir [[${CMAKE_INSTALL_MANDIR}]])
  set(cone_docdir [[${CMAKE_INSTALL_DATADIR}/doc/cone-kitchen]])
  set(cone_gzip [[${GZIP_EXECUTABLE}]])
")
install(CODE [[
  # A relative --prefix is taken from the working folder, as the files are.
  get_filename_component(cone_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
  set(CONE_GAME "${cone_prefix}/${cone_gamedir}/cone-kitchen")
  set(CONE_DATA "${cone_prefix}/${cone_datadir}/cone-kitchen")
  # A scratch folder outside the build tree, so that `sudo make install` leaves nothing
  # of root's in it.
  if(DEFINED ENV{TMPDIR})
    set(cone_tmp "$ENV{TMPDIR}")
  else()
    set(cone_tmp /tmp)
  endif()
  string(RANDOM LENGTH 12 cone_random)
  set(cone_tmp "${cone_tmp}/cone-kitchen-install-${cone_random}")
  file(MAKE_DIRECTORY "${cone_tmp}")
  configure_file("${cone_packaging}/cone-kitchen.desktop" "${cone_tmp}/cone-kitchen.desktop" @ONLY)
  configure_file("${cone_manpage}" "${cone_tmp}/cone-kitchen.6" @ONLY)
  configure_file("${cone_packaging}/changelog" "${cone_tmp}/changelog" COPYONLY)
  foreach(cone_file cone-kitchen.6 changelog)
    execute_process(COMMAND "${cone_gzip}" -9nf "${cone_tmp}/${cone_file}" RESULT_VARIABLE cone_rc)
    if(NOT cone_rc EQUAL 0)
      message(FATAL_ERROR "gzip ${cone_tmp}/${cone_file}: ${cone_rc}")
    endif()
  endforeach()
  file(INSTALL "${cone_tmp}/cone-kitchen.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/${cone_datadir}/applications")
  file(INSTALL "${cone_tmp}/cone-kitchen.6.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${cone_mandir}/man6")
  file(INSTALL "${cone_tmp}/changelog.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${cone_docdir}")
  file(REMOVE_RECURSE "${cone_tmp}")
]])

# cpack (and the build tree's own install target) install what is built without building
# the whole tree, tests included, first: `make package` and `make install` build the game,
# its assets and icons, the package test runs after `make test` has built everything.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cone-kitchen)
set(CPACK_PACKAGE_VENDOR "The Cone Kitchen developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make an ice-cream cone step by step")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/conekitchen/cone-kitchen")
set(CPACK_PACKAGE_INSTALL_DIRECTORY cone-kitchen)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The same address is in packaging/copyright and packaging/changelog.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Cone Kitchen developers <developers@conekitchen.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Installed stripped, whatever configuration the build is: `make package` builds the Release
# configuration, the package test uses the build it runs in (debug symbols go nowhere).
set(CPACK_STRIP_FILES ON)
# The runtime libraries come from what the executable links, through dpkg-shlibdeps run on
# it alone by packaging/CPackOptions.cmake (CPack's own way runs `file` on every asset
# first, 9 s); the font and the tools the desktop host starts are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_CONE_EXECUTABLE ${CMAKE_BINARY_DIR}/cone-kitchen)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/CPackOptions.cmake)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, xdg-utils")
# CPack starts each line with a space; a line of one "." is an empty line in the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
A kitchen game for children of three to seven: set out the ingredients, mix
the batter, bake the cone against the timer, fill it at the soft-serve machine,
decorate it, and watch a girl eat it bite by bite.
.
It is played with the mouse or a touch screen, and needs no network and no
account.]])
include(CPack)

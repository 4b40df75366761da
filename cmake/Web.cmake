# The game in a browser, built with Emscripten (`make web`, which configures build-web/ with
# emcmake): the same engine, game and host sources on the web platform (engine/platform/web),
# linked into the static site build-web/site/: index.html, game.js, game.wasm and game.data
# (the runtime asset tree, packed).
#
# The asset tree itself needs the desktop's tools (rsvg-convert, sox): it is taken from a
# desktop build's tree, CONE_WEB_ASSETS, which `make web` builds first.
set(CONE_WEB_ASSETS ${CMAKE_SOURCE_DIR}/build/assets CACHE PATH "the runtime asset tree to pack into the site")
if(NOT EXISTS ${CONE_WEB_ASSETS}/manifest.txt)
  message(FATAL_ERROR "no asset tree in ${CONE_WEB_ASSETS}: build the desktop's assets first (make web does)")
endif()
# The text's fonts, packed at the paths the desktop reads them from.
set(CONE_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# Emscripten's sysroot has neither nlohmann-json nor stb: the Debian packages' headers are
# staged in a folder of their own (the host's /usr/include as a whole would bring glibc's).
set(CONE_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
foreach(dir nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: scripts/install-deps installs it")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${CONE_WEB_INCLUDE})
endforeach()

# ccache does not know em++'s own flags; a web build compiles from scratch.
unset(CMAKE_CXX_COMPILER_LAUNCHER)
# nlohmann-json reports malformed documents by throwing: exceptions are caught on the web too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

include(cmake/EngineSources.cmake)
add_library(engine STATIC ${ENGINE_SOURCES} engine/net/HttpFetchTransport.cpp)
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PUBLIC ${CONE_WEB_INCLUDE})

cone_glob(ENGINE_WEB_SOURCES engine/platform/web/*.cpp)
add_library(engine_web STATIC ${ENGINE_WEB_SOURCES})
target_link_libraries(engine_web PUBLIC engine)

# The host bridge and the backends a browser can have: the recording host, and the web host
# where it is built.
cone_glob(HOST_SOURCES host/*.cpp)
list(FILTER HOST_SOURCES EXCLUDE REGEX ".*/host/(jni|desktop)/.*")
add_library(host STATIC ${HOST_SOURCES})
target_link_libraries(host PUBLIC engine)

cone_glob(GAME_SOURCES game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine host)

# The app's portable part (options, the scenario runner, the asset check) and its web part;
# the desktop's session and main stay out.
cone_glob(APP_SOURCES app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/app/(main|GameSession)\\.cpp$")
list(FILTER APP_SOURCES EXCLUDE REGEX ".*/app/web/main\\.cpp$")
add_library(app_lib STATIC ${APP_SOURCES})
target_link_libraries(app_lib PUBLIC game engine_web host)
target_compile_definitions(app_lib PUBLIC CONE_VERSION="${PROJECT_VERSION}")

set(CONE_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(cone-kitchen app/web/main.cpp)
target_link_libraries(cone-kitchen PRIVATE app_lib)
set_target_properties(cone-kitchen PROPERTIES OUTPUT_NAME game SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CONE_SITE}
  LINK_DEPENDS "${CONE_WEB_ASSETS}/manifest.txt;${CMAKE_SOURCE_DIR}/engine/platform/web/WebAudio.js")
# SHELL: keeps CMake from merging the repeated --preload-file words.
set(preload "SHELL:--preload-file ${CONE_WEB_ASSETS}@/assets")
foreach(font ${CONE_WEB_FONTS})
  list(APPEND preload "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(cone-kitchen PRIVATE
  -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_cone_scene,_cone_frame_stats,_cone_result
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/engine/platform/web/WebAudio.js"
  ${preload})
# The page: our own (Emscripten's page generator is not used), copied beside the program.
# The game's icon is the page's too.
add_custom_target(site_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/web/index.html ${CONE_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CONE_WEB_ASSETS}/icon/cone-kitchen.png ${CONE_SITE}/icon.png
  # The parents' and privacy pages open in a tab of their own: the site serves them as files.
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CONE_WEB_ASSETS}/pages ${CONE_SITE}/pages
  VERBATIM)
# The scenarios beside it, so that ?script=scenarios/NAME.scn plays one in the page (the
# browser tests do); a site to publish leaves them out with -DCONE_WEB_SCENARIOS=OFF.
option(CONE_WEB_SCENARIOS "Put tests/scenarios/ into the site's scenarios/" ON)
if(CONE_WEB_SCENARIOS)
  add_custom_target(site_scenarios ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/tests/scenarios ${CONE_SITE}/scenarios
    VERBATIM)
endif()

# Installable: the web app manifest and its icons, drawn from the game's icon source at the
# sizes a home screen asks for, and a maskable one on the page's colour.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(CONE_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/art/icon/cone-kitchen.svg)
set(CONE_MASKABLE_SVG ${CMAKE_BINARY_DIR}/icon-maskable.svg)
add_custom_command(OUTPUT ${CONE_MASKABLE_SVG}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CONE_ICON_SVG} -DOUT=${CONE_MASKABLE_SVG} -DBACKGROUND=\#fde9ef
    -P ${CMAKE_SOURCE_DIR}/app/web/MakeMaskableIcon.cmake
  DEPENDS ${CONE_ICON_SVG} ${CMAKE_SOURCE_DIR}/app/web/MakeMaskableIcon.cmake VERBATIM)
set(site_icons "")
foreach(px 192 512)
  add_custom_command(OUTPUT ${CONE_SITE}/icon-${px}.png
    COMMAND ${RSVG_CONVERT} -w ${px} -h ${px} -o ${CONE_SITE}/icon-${px}.png ${CONE_ICON_SVG}
    DEPENDS ${CONE_ICON_SVG} VERBATIM)
  list(APPEND site_icons ${CONE_SITE}/icon-${px}.png)
endforeach()
add_custom_command(OUTPUT ${CONE_SITE}/icon-maskable-512.png
  COMMAND ${RSVG_CONVERT} -w 512 -h 512 -o ${CONE_SITE}/icon-maskable-512.png ${CONE_MASKABLE_SVG}
  DEPENDS ${CONE_MASKABLE_SVG} VERBATIM)
list(APPEND site_icons ${CONE_SITE}/icon-maskable-512.png)
# The picture a device held upright shows instead of the game.
add_custom_target(site_manifest ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/web/manifest.webmanifest
    ${CONE_SITE}/manifest.webmanifest
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CONE_WEB_ASSETS}/web/turn_me@2x.png ${CONE_SITE}/turn-me.png
  DEPENDS ${site_icons} VERBATIM)

# Offline: the service worker, written last, over the whole site (a fresh list and version
# on every build).
add_custom_target(site_service_worker ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${CONE_SITE} -DTEMPLATE=${CMAKE_SOURCE_DIR}/app/web/sw.js
    -DASSET_MANIFEST=${CONE_WEB_ASSETS}/manifest.txt -P ${CMAKE_SOURCE_DIR}/app/web/MakeServiceWorker.cmake
  VERBATIM)
add_dependencies(site_service_worker cone-kitchen site_page site_manifest)
if(CONE_WEB_SCENARIOS)
  add_dependencies(site_service_worker site_scenarios)
endif()

# The unit tests of what the browser build compiles differently (its own standard library:
# the property lists' numbers, the XML reader, the options and the page's address) and of
# the web platform's codec and text (tests/webunit), built with Emscripten and run under
# Node against the repository's fixtures: make web-unit.
option(CONE_WEB_TESTS "Build the unit tests that run under Node" ON)
if(CONE_WEB_TESTS AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  target_compile_options(gtest PRIVATE -Wno-error)
  target_compile_options(gtest_main PRIVATE -Wno-error)
  cone_glob(WEB_UNIT_TEST_SOURCES tests/webunit/*.cpp)
  add_executable(web_unit_tests EXCLUDE_FROM_ALL ${WEB_UNIT_TEST_SOURCES}
    tests/engine/PropertyListTest.cpp tests/engine/XmlDocumentTest.cpp
    tests/game/UrlOptionsTest.cpp tests/game/OptionsTest.cpp tests/support/TestEnvironment.cpp)
  target_link_libraries(web_unit_tests PRIVATE app_lib gtest_main)
  target_compile_definitions(web_unit_tests PRIVATE CONE_TEST_ASSETS="${CONE_WEB_ASSETS}"
    CONE_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures" CONE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The host's own files, through Node.
  target_link_options(web_unit_tests PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sFETCH=1 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1
    # In one file: this Emscripten would fetch() a separate .wasm, which Node cannot for a path.
    -sSINGLE_FILE=1)
  enable_testing()
  add_test(NAME web_unit_tests COMMAND node ${CMAKE_BINARY_DIR}/web_unit_tests.js --gtest_shuffle)
  set_tests_properties(web_unit_tests PROPERTIES LABELS unit)
endif()

# Writes the man page with the list of screens `--start-scene` takes, as the game's own
# `--help` prints it from the screen table, in place of @CONE_START_SCENES@.
# cmake -DGAME=EXE -DIN=packaging/cone-kitchen.6 -DOUT=FILE -P cmake/ManPage.cmake
execute_process(COMMAND "${GAME}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GAME} --help: ${rc}")
endif()
# The option's line, then the list on the next line.
string(REGEX MATCH "--start-scene N[^\n]*\n *([^\n]+)" found "${help}")
set(screens "${CMAKE_MATCH_1}")
if(screens STREQUAL "")
  message(FATAL_ERROR "${GAME} --help lists no screens for --start-scene")
endif()
file(READ "${IN}" page)
string(REPLACE "@CONE_START_SCENES@" "${screens}" page "${page}")
file(WRITE "${OUT}.new" "${page}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")

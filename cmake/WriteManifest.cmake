# cmake -DASSET_DIR=... -P WriteManifest.cmake
# Writes ASSET_DIR/manifest.txt: one line per file of the runtime asset tree,
# "SIZE SHA256 PATH", so that the game can tell at start a whole tree from an empty,
# foreign or damaged one (the sizes at every start, the hashes with --check-assets).
file(GLOB_RECURSE files RELATIVE ${ASSET_DIR} ${ASSET_DIR}/*)
list(SORT files)
set(text "cone-kitchen assets 2\n")
foreach(rel ${files})
  if(rel STREQUAL "manifest.txt")
    continue()
  endif()
  file(SIZE ${ASSET_DIR}/${rel} size)
  file(SHA256 ${ASSET_DIR}/${rel} hash)
  string(APPEND text "${size} ${hash} ${rel}\n")
endforeach()
file(WRITE ${ASSET_DIR}/manifest.txt.new "${text}")
file(RENAME ${ASSET_DIR}/manifest.txt.new ${ASSET_DIR}/manifest.txt)

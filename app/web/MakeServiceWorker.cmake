# cmake -DSITE=... -DTEMPLATE=... -DASSET_MANIFEST=... -P MakeServiceWorker.cmake
# Writes SITE/sw.js: the service worker with the site's file list and the build's version,
# a hash of the asset manifest and of every file it caches (a new program with the same
# assets is a new build too).
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
file(SHA256 ${ASSET_MANIFEST} version)
set(quoted "'./'")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} hash)
  string(SHA256 version "${version}${f}${hash}")
  string(APPEND quoted ", './${f}'")
endforeach()
string(SUBSTRING ${version} 0 16 CONE_CACHE_VERSION)
set(CONE_SITE_FILES "${quoted}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)

# Read by cpack before it packages (CPACK_PROJECT_CONFIG_FILE in cmake/Install.cmake).
# The Debian package's Depends: the shared libraries the executable links, as
# dpkg-shlibdeps names their packages, after the ones Install.cmake names. CPack's
# CPACK_DEBIAN_PACKAGE_SHLIBDEPS gets the same list but first runs `file` on each of the
# thousands of installed files to find the one executable, which takes 9 s.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(CONE_SHLIBDEPS dpkg-shlibdeps REQUIRED)
  # dpkg-shlibdeps reads debian/control in its working folder; an empty one does.
  set(cone_dir "${CPACK_PACKAGE_DIRECTORY}/_CPack_Packages/cone-shlibdeps")
  file(MAKE_DIRECTORY "${cone_dir}/debian")
  file(TOUCH "${cone_dir}/debian/control")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${CONE_SHLIBDEPS} -O "${CPACK_CONE_EXECUTABLE}"
                  WORKING_DIRECTORY "${cone_dir}" RESULT_VARIABLE cone_rc
                  OUTPUT_VARIABLE cone_out ERROR_VARIABLE cone_err OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REMOVE_RECURSE "${cone_dir}")
  if(NOT cone_rc EQUAL 0 OR NOT cone_out MATCHES "^shlibs:Depends=(.+)$")
    message(FATAL_ERROR "dpkg-shlibdeps on ${CPACK_CONE_EXECUTABLE} failed (${cone_rc}): ${cone_err}${cone_out}")
  endif()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
endif()

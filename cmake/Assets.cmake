# Builds the runtime asset tree in the build folder from the sources in assets/:
# SVG art is rendered to PNG at 1x and at 2x (NAME@2x.png, for large windows), layouts,
# particles, fonts and pages are copied, sounds are synthesised (cmake/Sounds.cmake). Each
# output depends on its source, so only what changed is rebuilt.
set(CONE_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(CONE_ASSET_OUTPUTS "")

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

file(GLOB_RECURSE ART_SVGS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/assets/art ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
foreach(rel ${ART_SVGS})
  string(REGEX REPLACE "\\.svg$" ".png" out_rel ${rel})
  set(out ${CONE_ASSET_DIR}/${out_rel})
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${RSVG_CONVERT} -o ${out} ${CMAKE_SOURCE_DIR}/assets/art/${rel}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/${rel}
    COMMENT "art ${out_rel}" VERBATIM)
  # The sharp picture for large windows, twice the pixels, beside it as NAME@2x.png.
  string(REGEX REPLACE "\\.png$" "@2x.png" out2x ${out})
  add_custom_command(OUTPUT ${out2x}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${RSVG_CONVERT} --zoom 2 -o ${out2x} ${CMAKE_SOURCE_DIR}/assets/art/${rel}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/${rel}
    COMMENT "art ${out_rel} @2x" VERBATIM)
  list(APPEND CONE_ASSET_OUTPUTS ${out} ${out2x})
endforeach()

# Folders copied as they are: source folder -> place in the runtime tree.
function(cone_copy_tree src_dir dest_dir)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/${src_dir} ${CMAKE_SOURCE_DIR}/${src_dir}/*)
  foreach(rel ${files})
    if(rel MATCHES "(^|/)README\\.md$" OR rel MATCHES "\\.schema\\.json$")
      continue()
    endif()
    set(out ${CONE_ASSET_DIR}/${dest_dir}${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/${src_dir}/${rel} ${out}
      DEPENDS ${CMAKE_SOURCE_DIR}/${src_dir}/${rel} VERBATIM)
    list(APPEND CONE_ASSET_OUTPUTS ${out})
  endforeach()
  set(CONE_ASSET_OUTPUTS ${CONE_ASSET_OUTPUTS} PARENT_SCOPE)
endfunction()

cone_copy_tree(assets/layouts "")
cone_copy_tree(assets/particle "particle/")
cone_copy_tree(assets/fonts "fonts/")
cone_copy_tree(assets/pages "pages/")

if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/Sounds.cmake)
  include(${CMAKE_SOURCE_DIR}/cmake/Sounds.cmake)
endif()

# The manifest comes last, from everything above.
add_custom_command(OUTPUT ${CONE_ASSET_DIR}/manifest.txt
  COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${CONE_ASSET_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/WriteManifest.cmake
  DEPENDS ${CONE_ASSET_OUTPUTS} ${CMAKE_SOURCE_DIR}/cmake/WriteManifest.cmake
  COMMENT "asset manifest" VERBATIM)
add_custom_target(assets ALL DEPENDS ${CONE_ASSET_OUTPUTS} ${CONE_ASSET_DIR}/manifest.txt)

# Sounds are synthesised with sox from the recipes in assets/sound/ (one NAME.sh per
# NAME.mp3) and land in the runtime tree's sound/ folder. Each sound is its own build
# step depending on its recipe and the shared helpers, so editing one recipe rebuilds
# one sound.
find_program(SOX_EXECUTABLE sox REQUIRED)

set(CONE_SOUND_TOOL ${CMAKE_SOURCE_DIR}/tools/sound/make_sound.sh)
set(CONE_SOUND_LIB ${CMAKE_SOURCE_DIR}/tools/sound/lib.sh)
file(GLOB CONE_SOUND_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sound/*.sh)

foreach(recipe ${CONE_SOUND_RECIPES})
  get_filename_component(sound_name ${recipe} NAME_WE)
  set(out ${CONE_ASSET_DIR}/sound/${sound_name}.mp3)
  add_custom_command(OUTPUT ${out}
    COMMAND bash ${CONE_SOUND_TOOL} ${recipe} ${out}
    DEPENDS ${recipe} ${CONE_SOUND_TOOL} ${CONE_SOUND_LIB}
    COMMENT "sound ${sound_name}.mp3" VERBATIM)
  list(APPEND CONE_ASSET_OUTPUTS ${out})
endforeach()

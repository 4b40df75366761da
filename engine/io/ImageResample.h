#pragma once
// A picture resampled to another pixel size, done once when a picture is loaded so that the
// renderer can copy it 1:1 instead of scaling it every frame. Shrinking averages the area
// each new pixel covers; enlarging interpolates linearly between pixel centres. Colours are
// weighted by their opacity, so a transparent pixel's colour never bleeds into its neighbours.
#include "engine/io/Image.h"

namespace engine {

// `source` at `width` x `height` (a copy at its own size; empty for an empty source or size).
Image resampleImage(const Image& source, int width, int height);

}  // namespace engine

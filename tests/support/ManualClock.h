#pragma once
// The one way tests step time: whole frames of exactly 1/60 s through the director, as
// the headless runner does. Nothing in a test sleeps or reads the wall clock.
#include "engine/core/Director.h"

namespace testclock {

inline constexpr double kFrame = 1.0 / 60;

// `frames` ticks of `dt` (one frame unless told otherwise).
inline void tickFrames(long frames, double dt = kFrame) {
    for (long i = 0; i < frames; ++i) engine::Director::getInstance()->tick(dt);
}
// As many whole frames as `seconds` holds, rounded to the nearest.
inline void tickSeconds(double seconds) { tickFrames(static_cast<long>(seconds * 60 + 0.5)); }

}  // namespace testclock

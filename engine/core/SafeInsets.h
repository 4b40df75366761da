#pragma once
// The window's safe area: what is left once a phone's notch, its rounded corners and the
// system's bars are taken off each edge. The insets are in window points; a desktop window
// and the tests have none unless they set them.
#include "engine/base/Math.h"

namespace engine {

struct SafeInsets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    constexpr bool operator==(const SafeInsets&) const = default;
};

// Insets that make sense for the window: no negative or unreadable one, and none past
// the middle, so that the safe area never has a negative size.
SafeInsets clampedInsets(const SafeInsets& insets, Size window);

// The window less the insets, in window points (y up: the top inset is taken off above).
Rect safeRect(Size window, const SafeInsets& insets);

// A box (a page's canvas) shows the window's picture whole, centred and at one scale
// (CSS's object-fit: contain). `inBox` are insets measured from the box's edges in the
// box's units (CSS pixels); the answer is the part of each that reaches into the picture,
// in window points. What falls on the box's bars beside the picture covers nothing of it.
SafeInsets insetsInWindow(const SafeInsets& inBox, Size box, Size window);

}  // namespace engine

/*
 * Limits raw insets to what a window can lose and converts insets from a surrounding box into
 * window points. Both safeRect and insetsInWindow go through clampedInsets, so they share its
 * limits.
 */
#include "engine/core/SafeInsets.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float clampInset(float inset, float room) {
    // An infinite inset counts as none rather than as half the window.
    if (!std::isfinite(inset) || inset <= 0 || room <= 0) return 0;
    return std::min(inset, room / 2);
}
}  // namespace

SafeInsets clampedInsets(const SafeInsets& insets, Size window) {
    return {clampInset(insets.left, window.width), clampInset(insets.right, window.width),
            clampInset(insets.top, window.height), clampInset(insets.bottom, window.height)};
}

Rect safeRect(Size window, const SafeInsets& insets) {
    const SafeInsets in = clampedInsets(insets, window);
    return {in.left, in.bottom, window.width - in.left - in.right, window.height - in.bottom - in.top};
}

SafeInsets insetsInWindow(const SafeInsets& inBox, Size box, Size window) {
    if (box.width <= 0 || box.height <= 0 || window.width <= 0 || window.height <= 0) return {};
    const float scale = std::min(box.width / window.width, box.height / window.height);
    // The bars beside and above the picture, in the box's units.
    const float barX = (box.width - window.width * scale) / 2;
    const float barY = (box.height - window.height * scale) / 2;
    // A 1200x400 box showing a 1000x800 window has scale 0.5 and side bars of 350; a left inset of
    // 400 reaches 50 box units into the picture, which is 100 points.
    const auto reach = [scale](float inset, float bar) { return std::max(0.0f, (inset - bar) / scale); };
    return clampedInsets({reach(inBox.left, barX), reach(inBox.right, barX), reach(inBox.top, barY),
                          reach(inBox.bottom, barY)},
                         window);
}

}  // namespace engine

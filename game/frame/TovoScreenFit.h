#pragma once
// Layout fitting: the design size every layout is authored in and the scales that fit a
// design-sized thing to the window. Everything that sizes itself to the window uses these.
#include "engine/base/Math.h"

namespace engine {
class Node;
}

// The landscape design size; a few portrait panels use it turned (680 x 1024).
inline constexpr engine::Size kTovoDesignSize{1024, 680};
inline constexpr engine::Size kTovoDesignSizePortrait{680, 1024};

// Where a layout or a button is fitted: the whole window, or its safe area (the window
// less a phone's notch, rounded corners and bars, engine::Director::getSafeRect). What a
// child must touch on the HUD and on the dialogs keeps to the safe area; the screens and
// every cover (SCALE_BIG: backgrounds) fill the window, under the notch too.
enum class TovoFitArea { WINDOW, SAFE };

namespace TovoScreenFit {
// The area in window points; both are the whole window while there are no insets.
engine::Rect area(TovoFitArea area);
// Window over design, the larger (cover) or smaller (fit) of the two ratios.
float bigScale(float w = kTovoDesignSize.width, float h = kTovoDesignSize.height);
float smallScale(float w = kTovoDesignSize.width, float h = kTovoDesignSize.height);
float fullScaleX(float w = kTovoDesignSize.width);
float fullScaleY(float h = kTovoDesignSize.height);
// The same measured on `room` (an area's size) instead of the window.
float bigScale(engine::Size room, float w, float h);
float smallScale(engine::Size room, float w, float h);
// The node's scale times every ancestor's, up to the root.
float nodeScaleX(const engine::Node* node);
float nodeScaleY(const engine::Node* node);
// Whether every ancestor is visible (the node's own flag is not consulted).
bool ancestorsVisible(const engine::Node* node);
}  // namespace TovoScreenFit

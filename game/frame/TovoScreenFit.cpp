/*
 * Computes window-to-design ratios and walks the parent chain for a node's total scale and
 * visibility. The window size is asked for on each call, so results follow a resize, but a scale
 * already applied to a node does not.
 */
#include "game/frame/TovoScreenFit.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/scene/Node.h"

namespace TovoScreenFit {
namespace {
engine::Size window() { return engine::Director::getInstance()->getWinSize(); }
}  // namespace

float bigScale(float w, float h) { return std::max(window().width / w, window().height / h); }
float smallScale(float w, float h) { return std::min(window().width / w, window().height / h); }
float fullScaleX(float w) { return window().width / w; }
float fullScaleY(float h) { return window().height / h; }

// A node at 0.5 inside a parent at 2 under a root at 1.25 gives 1.25; null gives 1.
float nodeScaleX(const engine::Node* node) {
    float s = 1;
    for (const engine::Node* n = node; n; n = n->getParent()) s *= n->getScaleX();
    return s;
}
float nodeScaleY(const engine::Node* node) {
    float s = 1;
    for (const engine::Node* n = node; n; n = n->getParent()) s *= n->getScaleY();
    return s;
}
bool ancestorsVisible(const engine::Node* node) {
    // Null counts as visible, as does a node without a parent.
    if (!node) return true;
    for (const engine::Node* n = node->getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
}  // namespace TovoScreenFit

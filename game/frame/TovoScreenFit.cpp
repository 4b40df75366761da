/*
 * Works out the areas and ratios that layouts are fitted with, and what a node inherits from its
 * ancestors. Nothing is stored: window and safe area are asked of the director on each call, so a
 * result kept by a caller does not follow a later resize.
 */
#include "game/frame/TovoScreenFit.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/scene/Node.h"

namespace TovoScreenFit {
namespace {
engine::Size window() { return engine::Director::getInstance()->getWinSize(); }
}  // namespace

engine::Rect area(TovoFitArea area) {
    engine::Director* director = engine::Director::getInstance();
    if (area == TovoFitArea::SAFE) return director->getSafeRect();
    return {0, 0, director->getWinSize().width, director->getWinSize().height};
}

float bigScale(float w, float h) { return bigScale(window(), w, h); }
float smallScale(float w, float h) { return smallScale(window(), w, h); }
// A 680 x 1024 panel in a 1020 x 1024 room has ratios 1.5 and 1: this gives 1.5, smallScale gives
// 1.
float bigScale(engine::Size room, float w, float h) { return std::max(room.width / w, room.height / h); }
float smallScale(engine::Size room, float w, float h) { return std::min(room.width / w, room.height / h); }
float fullScaleX(float w) { return window().width / w; }
float fullScaleY(float h) { return window().height / h; }

// Starts at the node itself, so 0.5 under a parent at 1.5 gives 0.75; null gives 1.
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
    if (!node) return true;
    for (const engine::Node* n = node->getParent(); n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
}  // namespace TovoScreenFit

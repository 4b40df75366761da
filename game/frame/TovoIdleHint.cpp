/*
 * Asks each frame for the next move, times how long it stays the same and then borrows the effect
 * layer's tapping or travelling hand to show it. hand_ remembers which hand this hint put up, so
 * onTouch and a change of move take down that one and leave a step's own hand alone.
 */
#include "game/frame/TovoIdleHint.h"

#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenFit.h"

namespace {
bool isShown(const engine::Node* node) {
    return node && node->isVisible() && node->getOpacity() > 0 && node->getParent() &&
           TovoScreenFit::ancestorsVisible(node);
}
}  // namespace

TovoNextMove TovoIdleHint::nextMove() const {
    TovoNextMove move;
    if (auto* screen = dynamic_cast<TovoBaseView*>(TovoMainLayer::getInstance()->getUINode()))
        move = screen->getNextMove();
    if (!move.node) {
        engine::Node* next = TovoButtonLayer::getInstance()->getNextButton();
        if (isShown(next)) move.node = next;
    }
    // A drag's place may be a faint or invisible target; what is dragged must be seen.
    if (!isShown(move.node) || (move.to && !move.to->getParent())) return {};
    return move;
}

void TovoIdleHint::update(float dt) {
    // A drag in progress is progress.
    if (layer_->getChildByName("drop_view")) {
        idle_ = 0;
        return;
    }
    const TovoNextMove move = nextMove();
    // Losing the move counts as a change too. The frame that notices it adds nothing to the wait.
    if (!(move == last_)) {
        last_ = move;
        idle_ = 0;
        removeHand();
        return;
    }
    if (!move.node || getHand()) return;
    idle_ += dt;
    // The small margin absorbs rounding: 300 frames of 1/60 s may sum to just under 5 and would
    // otherwise wait one frame more.
    if (idle_ + 1e-6 < kIdleSeconds) return;
    if (layer_->getClickHead() || layer_->getMoveHead()) return;  // the step's own hint is up
    if (move.to) {
        layer_->addMoveHead(move.node, move.to);
        hand_ = layer_->getMoveHead();
    } else {
        layer_->addClickHead(move.node, HEAD_CENTER);
        hand_ = layer_->getClickHead();
    }
}

void TovoIdleHint::onTouch() {
    idle_ = 0;
    removeHand();
}

engine::Sprite* TovoIdleHint::getHand() const {
    engine::Sprite* hand = hand_.get();
    // If the layer has since replaced or removed the hand, the pointers differ and the hint no
    // longer counts it as its own.
    return hand && (hand == layer_->getClickHead() || hand == layer_->getMoveHead()) ? hand : nullptr;
}

void TovoIdleHint::removeHand() {
    engine::Sprite* hand = getHand();
    hand_ = nullptr;
    if (!hand) return;
    if (hand == layer_->getClickHead()) layer_->removeClickHead();
    if (hand == layer_->getMoveHead()) layer_->removeMoveHead();
}

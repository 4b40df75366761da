/*
 * Remembers one target's opacity between show and hide. Calling show hides first, so the previous
 * target is restored before before_ is overwritten.
 */
#include "game/tools/TovoTargetOutline.h"

void TovoTargetOutline::show(engine::Node* target) {
    hide();
    if (!target || !target->isVisible() || target->getOpacity() > kInvisibleAtMost) return;
    target_ = target;
    before_ = target->getOpacity();
    target->setOpacity(kOpacity);
}

void TovoTargetOutline::hide() {
    engine::Node* target = target_.get();
    target_ = nullptr;
    if (target && target->getOpacity() == kOpacity) target->setOpacity(before_);
}

/*
 * Carries an action through one run: starting resets its state, advance turns elapsed time into
 * progress for update, and finish passes spare time to the caller.
 */
#include "engine/actions/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    elapsed_ = 0;
    done_ = false;
    cancelled_ = false;
    ++starts_;
}

double Action::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (!reachedEnd()) {
        update(static_cast<float>(elapsed_ / duration_));
        return 0;
    }
    const unsigned run = starts_;
    update(1.0f);
    if (starts_ != run) return 0;  // its call-back ran it again: that run goes on
    return finish();
}

double Action::finish() {
    markDone();
    const double left = elapsed_ - duration_;
    return left > 0 ? left : 0;
}

bool Action::isCancelled() const {
    // Cancelling a composite reaches the actions inside it through their owner links.
    for (const Action* a = this; a; a = a->owner_)
        if (a->cancelled_) return true;
    return false;
}

}  // namespace engine

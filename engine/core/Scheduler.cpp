#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                         unsigned repeat, float delay) {
    for (auto& t : timers_) {
        if (t->alive && t->target.get() == target && t->key == key) {
            // A callback scheduling its own key replaces its timer; the running callback
            // must not be overwritten under its own feet.
            if (t->firing) {
                t->alive = false;
                break;
            }
            t->interval = interval;
            t->callback = std::move(callback);
            return;
        }
    }
    auto timer = makeRef<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = interval < 0 ? 0 : interval;
    timer->repeat = repeat;
    timer->delay = delay < 0 ? 0 : delay;
    timer->useDelay = delay > 0;
    timers_.push_back(timer);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (t->target.get() == target && t->key == key) t->alive = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const RefPtr<Timer>& t) { return !t->alive; }),
                  timers_.end());
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& t : timers_)
        if (t->target.get() == target) t->alive = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const RefPtr<Timer>& t) { return !t->alive; }),
                  timers_.end());
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const RefPtr<Timer>& t) {
        return t->alive && t->target.get() == target && t->key == key;
    });
}

std::size_t Scheduler::timerCount() const { return timers_.size(); }

void Scheduler::clear() {
    // Timers still due in a running update must not fire after the clear.
    for (auto& t : timers_) t->alive = false;
    timers_.clear();
}

void Scheduler::update(double dt) {
    // Timers added during this update start next frame; removed ones are skipped at once.
    const std::vector<RefPtr<Timer>> timers = timers_;
    for (const RefPtr<Timer>& t : timers) {
        if (!t->alive || !t->target->isRunning() || t->target->isPausedInTree()) continue;
        t->elapsed += dt;
        if (t->useDelay) {
            if (t->elapsed + Action::kEpsilon < t->delay) continue;
            t->elapsed -= t->delay;
            t->useDelay = false;
        } else if (t->interval > 0) {
            if (t->elapsed + Action::kEpsilon < t->interval) continue;
            t->elapsed -= t->interval;
        } else {
            t->elapsed = 0;
        }
        if (t->elapsed < 0) t->elapsed = 0;
        ++t->fired;
        // Retired before its last call, so that the callback may schedule the key anew.
        if (t->repeat != kRepeatForever && t->fired > t->repeat) t->alive = false;
        t->firing = true;
        t->callback(static_cast<float>(dt));
        t->firing = false;
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const RefPtr<Timer>& t) { return !t->alive; }),
                  timers_.end());
}

}  // namespace engine

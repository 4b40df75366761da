#pragma once
// Per-node timed callbacks. Callbacks of nodes off the tree or in a paused subtree wait;
// a callback may unschedule itself or others, or remove nodes, while the scheduler runs.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // Calls `callback` first after `delay` (or after `interval` when delay is 0), then
    // every `interval` seconds (0: every frame), `repeat` more times or forever.
    // Scheduling the same node and key again replaces the interval and keeps the timer.
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                  unsigned repeat, float delay);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void update(double dt);
    std::size_t timerCount() const;
    void clear();

private:
    struct Timer : Ref {
        RefPtr<Node> target;
        std::string key;
        std::function<void(float)> callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned fired = 0;
        bool useDelay = false;
        bool alive = true;
        bool firing = false;  // its callback is running now
    };
    std::vector<RefPtr<Timer>> timers_;
};

}  // namespace engine

#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionManager::addTarget(Node* target) {
    if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.emplace_back(target);
}

void ActionManager::clear() { targets_.clear(); }

void ActionManager::update(double dt) {
    // Work on copies: callbacks may run actions, stop them or remove nodes.
    const std::vector<RefPtr<Node>> targets = targets_;
    for (const RefPtr<Node>& target : targets) {
        if (!target->isRunning() || target->isPausedInTree()) continue;
        const std::vector<RefPtr<Action>> actions = target->actionsForManager();
        bool finished = false;
        for (const RefPtr<Action>& action : actions) {
            if (action->isCancelled() || action->isDone()) continue;
            action->advance(dt);
            // Retired now, so what runs next sees it gone; taken off the list once, below.
            if (action->isDone() && !action->isCancelled()) {
                action->cancel();
                finished = true;
            }
        }
        // One pass for all those that ended: stopping each alone cost a search and a shift of
        // the list, quadratic when many end in one frame.
        if (finished) {
            std::vector<RefPtr<Action>>& list = target->actionsForManager();
            list.erase(std::remove_if(list.begin(), list.end(), [](const RefPtr<Action>& a) { return a->isCancelled(); }),
                       list.end());
        }
    }
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [](const RefPtr<Node>& n) { return n->actionsForManager().empty(); }),
                   targets_.end());
}

}  // namespace engine

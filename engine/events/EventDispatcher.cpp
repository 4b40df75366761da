#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Numbers nodes in the order they are drawn (children below z 0 first, then the node,
// then the rest), so that the node drawn last is served first.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

bool isActive(const EventListener& l) {
    if (!l.isRegistered() || !l.isEnabled()) return false;
    const Node* node = l.getAssociatedNode();
    return !node || node->isRunning();
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0 || listener->registered_) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    listener->registered_ = false;
    listener->node_ = nullptr;
    listeners_.erase(it);
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (auto& l : listeners_) {
        if (l->node_ == node) {
            l->registered_ = false;
            l->node_ = nullptr;
        }
    }
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) { return !l->registered_; }),
                     listeners_.end());
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) {
        l->registered_ = false;
        l->node_ = nullptr;
    }
    listeners_.clear();
}

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(Node* root) const {
    std::unordered_map<const Node*, int> drawOrder;
    int next = 0;
    if (root) numberInDrawOrder(root, drawOrder, next);

    std::vector<RefPtr<EventListener>> result;
    for (const auto& l : listeners_)
        if (l->fixedPriority_ != 0 || drawOrder.count(l->node_)) result.push_back(l);

    // Rank: fixed < 0, then the scene graph (drawn last first), then fixed > 0.
    auto rank = [&](const EventListener& l) -> std::pair<int, long> {
        if (l.fixedPriority_ < 0) return {0, l.fixedPriority_};
        if (l.fixedPriority_ > 0) return {2, l.fixedPriority_};
        return {1, -static_cast<long>(drawOrder.at(l.node_))};
    };
    std::stable_sort(result.begin(), result.end(), [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        const auto ra = rank(*a), rb = rank(*b);
        if (ra != rb) return ra < rb;
        return a->order_ < b->order_;
    });
    return result;
}

void EventDispatcher::dispatchTouch(Node* root, TouchPhase phase, int touchId, Vec2 location) {
    if (phase == TouchPhase::Began) {
        touches_.erase(touchId);
        touches_.emplace(touchId, Touch(touchId, location));
    }
    auto found = touches_.find(touchId);
    if (found == touches_.end()) return;  // a move or end without a press
    Touch touch = found->second;
    if (phase != TouchPhase::Began) touch.moveTo(location);
    found->second = touch;

    EventTouch event;
    for (const RefPtr<EventListener>& base : orderedListeners(root)) {
        auto* l = dynamic_cast<TouchListener*>(base.get());
        if (!l || !isActive(*l)) continue;
        if (phase == TouchPhase::Began) {
            if (!l->onTouchBegan || !l->onTouchBegan(&touch, &event)) continue;
            if (l->isRegistered()) l->claimed_.push_back(touchId);
            if (l->isSwallowTouches()) break;
            continue;
        }
        if (!l->hasClaimed(touchId)) continue;
        if (phase == TouchPhase::Moved) {
            if (l->onTouchMoved) l->onTouchMoved(&touch, &event);
        } else {
            l->claimed_.erase(std::remove(l->claimed_.begin(), l->claimed_.end(), touchId), l->claimed_.end());
            if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(&touch, &event);
            if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(&touch, &event);
        }
        if (l->isSwallowTouches()) break;
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Listeners that were off the tree keep no stale claim on this finger.
        for (auto& base : listeners_)
            if (auto* l = dynamic_cast<TouchListener*>(base.get()))
                l->claimed_.erase(std::remove(l->claimed_.begin(), l->claimed_.end(), touchId), l->claimed_.end());
        touches_.erase(touchId);
    }
}

void EventDispatcher::dispatchKey(Node* root, KeyCode key, bool pressed) {
    EventKeyboard event;
    for (const RefPtr<EventListener>& base : orderedListeners(root)) {
        auto* l = dynamic_cast<KeyboardListener*>(base.get());
        if (!l || !isActive(*l)) continue;
        if (pressed && l->onKeyPressed) l->onKeyPressed(key, &event);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(key, &event);
    }
}

}  // namespace engine

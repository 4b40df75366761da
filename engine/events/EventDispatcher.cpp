/*
 * Keeps one list of listeners and, for each touch or key, builds a fresh ordered snapshot of those
 * that want it. The snapshot holds strong references, so callbacks may remove listeners, and each
 * listener is checked again just before it is called. Touches carry state between calls: the last
 * position of each finger here, and the claimed finger ids in the listeners. A gesture therefore
 * has to start with Began, and Ended or Cancelled clears both.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Node.h"

namespace engine {
namespace {

// Walks the tree in drawing order (children below z 0 first, then the node, then the
// rest) and numbers the nodes found in `order`, so that the node drawn last is served
// first. Only listeners' nodes are in the map: the walk itself stays cheap.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // Relies on children being sorted by z, as the first loop stops at the first child not below
    // 0. With leaf children at z -1, 0 and 2 and next at 0, the first child gets 0, the node 1,
    // and the others 2 and 3.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order, next);
    if (auto it = order.find(node); it != order.end()) it->second = next;
    ++next;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

// Asked again before each callback, since an earlier one may have removed or disabled this
// listener or taken its node off the tree.
bool isActive(const EventListener& l) {
    if (!l.isRegistered() || !l.isEnabled()) return false;
    const Node* node = l.getAssociatedNode();
    return !node || node->isRunning();
}

}  // namespace

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener holds one registration at a time: to move it to another node or priority, remove
    // it first.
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
    // Cleared before the erase, which may drop the last reference; a dispatch still holding the
    // listener sees the flag and skips it.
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

void EventDispatcher::reset() {
    removeAllEventListeners();
    touches_.clear();
}

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(
    Node* root, const std::function<bool(const EventListener&)>& wanted) const {
    std::vector<RefPtr<EventListener>> result;
    std::unordered_map<const Node*, int> drawOrder;  // -1: not on the running scene
    for (const auto& l : listeners_) {
        if (!wanted(*l)) continue;
        result.push_back(l);
        if (l->fixedPriority_ == 0) drawOrder.emplace(l->node_, -1);
    }
    int next = 0;
    if (root && !drawOrder.empty()) numberInDrawOrder(root, drawOrder, next);
    // Nodes the walk did not reach still hold -1 and drop out; with a null root that is every
    // scene-graph listener.
    std::erase_if(result, [&](const RefPtr<EventListener>& l) { return l->fixedPriority_ == 0 && drawOrder.at(l->node_) < 0; });

    // Rank: fixed < 0, then the scene graph (drawn last first), then fixed > 0.
    auto rank = [&](const EventListener& l) -> std::pair<int, long> {
        // Pairs compare by group, then by value: priority -5 gives {0, -5}, draw positions 7 and 2
        // give {1, -7} and {1, -2}, priority 3 gives {2, 3}, served in that order.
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
        // A press of a finger still down means its release was lost: whoever holds the
        // old gesture hears it cancelled before the new one starts.
        auto stale = touches_.find(touchId);
        // The nested call also erases the old entry; without that, emplace would keep the old
        // touch and its start point.
        if (stale != touches_.end()) dispatchTouch(root, TouchPhase::Cancelled, touchId, stale->second.getLocation());
        touches_.emplace(touchId, Touch(touchId, location));
    }
    auto found = touches_.find(touchId);
    if (found == touches_.end()) return;  // a move or end without a press
    // Callbacks get a copy, so their pointer stays valid even if one of them resets the dispatcher
    // and empties the map.
    Touch touch = found->second;
    if (phase != TouchPhase::Began) touch.moveTo(location);
    found->second = touch;

    // A press goes to every touch listener; the rest of a gesture only to its claimants.
    auto wanted = [phase, touchId](const EventListener& base) {
        const auto* l = dynamic_cast<const TouchListener*>(&base);
        return l && (phase == TouchPhase::Began || l->hasClaimed(touchId));
    };
    EventTouch event;
    for (const RefPtr<EventListener>& base : orderedListeners(root, wanted)) {
        auto* l = static_cast<TouchListener*>(base.get());
        if (!isActive(*l)) continue;
        if (phase == TouchPhase::Began) {
            if (!l->onTouchBegan || !l->onTouchBegan(&touch, &event)) continue;
            // The handler may have removed its own listener; a removed one is out of reach of the
            // cleanup below, so it records no claim.
            if (l->isRegistered()) l->claimed_.push_back(touchId);
            if (l->isSwallowTouches()) break;
            continue;
        }
        if (!l->hasClaimed(touchId)) continue;
        if (phase == TouchPhase::Moved) {
            if (l->onTouchMoved) l->onTouchMoved(&touch, &event);
        } else {
            // Dropped before the callback, so a dispatch started from inside it cannot deliver
            // this finger's end twice.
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
        // Erased by id, since callbacks may have changed the map and left the iterator dangling.
        touches_.erase(touchId);
    }
}

// Keys have no claims and no swallowing: each active listener hears them in rank order.
void EventDispatcher::dispatchKey(Node* root, KeyCode key, bool pressed) {
    EventKeyboard event;
    auto wanted = [](const EventListener& base) { return dynamic_cast<const KeyboardListener*>(&base) != nullptr; };
    for (const RefPtr<EventListener>& base : orderedListeners(root, wanted)) {
        auto* l = static_cast<KeyboardListener*>(base.get());
        if (!isActive(*l)) continue;
        if (pressed && l->onKeyPressed) l->onKeyPressed(key, &event);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(key, &event);
    }
}

}  // namespace engine

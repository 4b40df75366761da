#pragma once
// Serves touches and keys to listeners. Fixed priorities below 0 come first (lowest
// first), then scene-graph listeners from the node drawn last to the node drawn first,
// then fixed priorities above 0. Listeners whose node is off the tree get nothing.
// Listeners may be added or removed, and nodes removed, while a dispatch runs.
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"

namespace engine {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0, which is reserved for the scene graph.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    // No listeners and no finger down.
    void reset();
    std::size_t listenerCount() const { return listeners_.size(); }

    // `root` is the running scene, whose drawing order ranks the scene-graph listeners.
    void dispatchTouch(Node* root, TouchPhase phase, int touchId, Vec2 location);
    void dispatchKey(Node* root, KeyCode key, bool pressed);
    bool isTouchDown(int touchId) const { return touches_.count(touchId) != 0; }

private:
    // The listeners `wanted` accepts, in the order they are served.
    std::vector<RefPtr<EventListener>> orderedListeners(Node* root,
                                                        const std::function<bool(const EventListener&)>& wanted) const;

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, Touch> touches_;
    unsigned long nextOrder_ = 0;
};

}  // namespace engine

#pragma once
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

private:
    friend class EventDispatcher;
    Node* node_ = nullptr;  // scene-graph listeners only; the node unregisters when it dies
    int fixedPriority_ = 0;
    bool enabled_ = true;
    bool registered_ = false;
    unsigned long order_ = 0;  // registration order, for ties
};

// One-by-one touch listener: each touch is offered separately; claiming `began`
// (returning true) brings that touch's moves and its end or cancel.
class TouchListener : public EventListener {
public:
    static RefPtr<TouchListener> create() { return makeRef<TouchListener>(); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool s) { swallow_ = s; }
    bool isSwallowTouches() const { return swallow_; }
    bool hasClaimed(int touchId) const;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;
};

class KeyboardListener : public EventListener {
public:
    static RefPtr<KeyboardListener> create() { return makeRef<KeyboardListener>(); }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine

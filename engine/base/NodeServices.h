#pragma once
// What a node needs from the engine that runs it: timed callbacks, the stepping of its
// actions, the event dispatcher its listeners join, the window size, the renderer and the
// game's one random source. The director fills this in; the scene graph sees only this
// interface, never the director.
#include <functional>
#include <string>

#include "engine/base/Math.h"

namespace engine {

class EventDispatcher;
class Node;
class Renderer;

class NodeServices {
public:
    // The services installed; a program that makes nodes without a director stops here
    // with one line saying so.
    static NodeServices& get();
    // The director installs itself when it is made; null uninstalls.
    static void install(NodeServices* services);

    virtual void scheduleFor(Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                             unsigned repeat, float delay) = 0;
    virtual void unscheduleFor(Node* target, const std::string& key) = 0;
    virtual void unscheduleAllFor(Node* target) = 0;
    virtual bool isScheduledFor(const Node* target, const std::string& key) const = 0;
    // `target` has actions to be stepped from the next frame on.
    virtual void stepActionsOf(Node* target) = 0;
    virtual EventDispatcher& getEventDispatcher() = 0;
    virtual Size getWinSize() const = 0;
    // Null while no backend draws.
    virtual Renderer* getRenderer() const = 0;
    // A non-negative integer from the game's one seeded source.
    virtual int nextRandom() = 0;

protected:
    ~NodeServices() = default;
};

}  // namespace engine

#pragma once
// One piece of input as the backend queues it for the next frame: a finger's press, move,
// lift or cancel in window points, or a key.
#include "engine/base/Math.h"
#include "engine/events/Touch.h"

namespace engine {

struct InputEvent {
    enum class Type { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };
    Type type = Type::TouchBegan;
    int touchId = 0;
    Vec2 location;
    KeyCode key = KeyCode::Unknown;
};

}  // namespace engine

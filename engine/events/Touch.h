/*
 * Carries a finger's id and its start, previous and current points to touch callbacks, and defines
 * the event types and key codes that listeners receive.
 */
#pragma once
#include "engine/base/Math.h"

namespace engine {

// One finger, in window points with y up.
class Touch {
public:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // Shifts before overwriting: moving from 10 to 15 to 18 leaves previous at 15 and start at 10.
    void moveTo(Vec2 location) { previous_ = location_; location_ = location; }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

class Event {
public:
    virtual ~Event() = default;
};

class EventTouch : public Event {};
class EventKeyboard : public Event {};

enum class KeyCode { Unknown = 0, Back = 6, Enter = 35, Space = 59 };

}  // namespace engine

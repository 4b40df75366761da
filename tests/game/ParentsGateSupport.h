#pragma once
// The parents' gate in tests: find the open one, tap a key as a finger does, and pass it
// as a grown-up does (the keys its words name, in order).
#include <vector>

#include "app/ScenarioTargets.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "game/frame/TovoParentsGate.h"
#include "tests/support/ManualClock.h"

inline TovoParentsGate* openParentsGate() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<TovoParentsGate*>(scene->getChildByName(TovoParentsGate::kName)) : nullptr;
}

// A finger pressed and lifted within one frame.
inline void tapGateAt(engine::Vec2 at) {
    for (auto type : {engine::InputEvent::Type::TouchBegan, engine::InputEvent::Type::TouchEnded}) {
        engine::InputEvent e;
        e.type = type;
        e.location = at;
        engine::Director::getInstance()->queueInput(e);
    }
    testclock::tickFrames(1);
}

inline engine::Vec2 gateKeyCentre(TovoParentsGate* gate, int digit) {
    engine::Node* key = gate->getUINode()->getChildByName("key" + std::to_string(digit));
    const engine::Rect box = scenario::boxOnScreen(key);
    return {box.getMidX(), box.getMidY()};
}

// True when a gate was open and is gone after its keys were tapped.
inline bool passParentsGate() {
    TovoParentsGate* gate = openParentsGate();
    if (!gate) return false;
    const std::vector<int> code = gate->getCode();
    std::vector<engine::Vec2> keys;
    for (int digit : code) keys.push_back(gateKeyCentre(gate, digit));
    for (engine::Vec2 at : keys) tapGateAt(at);
    return openParentsGate() == nullptr;
}

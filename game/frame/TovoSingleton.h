#pragma once
// The framework's layers live for the whole run: made on first use and kept by one
// process-wide reference that is never destroyed at exit (their textures must not outlive
// the renderer). Tests that start the game again in one process let the instance go, and
// the next use makes a fresh one.
#include "engine/base/Ref.h"

template <typename T>
engine::RefPtr<T>& tovoInstanceSlot() {
    static auto* slot = new engine::RefPtr<T>();
    return *slot;
}

// The instance, made (and given to `build`, when there is one) on first use.
template <typename T>
T* tovoInstance(void (*build)(T*) = nullptr) {
    engine::RefPtr<T>& slot = tovoInstanceSlot<T>();
    if (!slot) {
        slot = engine::makeRef<T>();
        if (build) build(slot.get());
    }
    return slot.get();
}

// Takes the instance off its scene, empties it and lets it go.
template <typename T>
void tovoForgetInstance() {
    engine::RefPtr<T>& slot = tovoInstanceSlot<T>();
    if (!slot) return;
    engine::RefPtr<T> old = std::move(slot);
    old->removeFromParentAndCleanup(true);
    old->removeAllChildrenWithCleanup(true);
    old->cleanup();
}

#pragma once
// The one way the game makes its singletons (the services and the five layers): made on
// first getInstance() and kept by one process-wide slot that is never destroyed at exit
// (their textures must not outlive the renderer). A layer is reference counted, so its
// slot holds a reference; a service is a plain object, so its slot holds the object.
// Tests that start the game again in one process let a layer go, and the next use makes a
// fresh one; a service is emptied by its own reset().
#include <type_traits>

#include "engine/base/Ref.h"

template <typename T>
class TovoSingleton {
public:
    static constexpr bool kCounted = std::is_base_of_v<engine::Ref, T>;
    using Slot = std::conditional_t<kCounted, engine::RefPtr<T>, T*>;

    static Slot& slot() {
        static auto* held = new Slot();
        return *held;
    }

    // The instance, made (and given to `build`, when there is one) on first use.
    static T* instance(void (*build)(T*) = nullptr) {
        Slot& held = slot();
        if (!held) {
            if constexpr (kCounted)
                held = engine::makeRef<T>();
            else
                held = new T();
            if (build) build(get(held));
        }
        return get(held);
    }

private:
    static T* get(const Slot& held) {
        if constexpr (kCounted)
            return held.get();
        else
            return held;
    }
};

// A service whose constructor is protected (so that tests can derive from it) names the
// template its friend: `friend class TovoSingleton<TovoData>;`.
template <typename T>
typename TovoSingleton<T>::Slot& tovoInstanceSlot() {
    return TovoSingleton<T>::slot();
}

template <typename T>
T* tovoInstance(void (*build)(T*) = nullptr) {
    return TovoSingleton<T>::instance(build);
}

// Takes a layer off its scene, empties it and lets it go.
template <typename T>
void tovoForgetInstance() {
    static_assert(TovoSingleton<T>::kCounted, "a service is emptied by its reset(), never let go");
    engine::RefPtr<T>& slot = tovoInstanceSlot<T>();
    if (!slot) return;
    engine::RefPtr<T> old = std::move(slot);
    old->removeFromParentAndCleanup(true);
    old->removeAllChildrenWithCleanup(true);
    old->cleanup();
}

#pragma once
// The framework's layers and services live for the whole run: created on first use,
// kept by one process-wide reference, never destroyed.
#include "engine/base/Ref.h"

template <typename T>
T* tovoKeepForever(engine::RefPtr<T> object) {
    object->retain();
    return object.get();
}

#pragma once
#include "engine/scene/Node.h"

namespace engine {

// A full-window node with its origin at the window's bottom-left corner.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    Layer();
};

// The root of the drawn tree; the director runs exactly one.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    Scene();
};

}  // namespace engine

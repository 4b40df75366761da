#pragma once
#include "engine/scene/Node.h"

// Adds a 1024 × 680 picture to `view`, centred and scaled to cover the window.
void addCoverPicture(engine::Node* view, const char* picture);

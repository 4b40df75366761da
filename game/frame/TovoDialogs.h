#pragma once
// Dialogs the frame opens but does not build: each is defined beside its own code in
// game/menus, as the screens' entries are, so the frame never includes a menu header.
#include "engine/scene/Node.h"

// The screenshot dialog that the HUD's save button opens; defined in
// game/menus/PrintScreenView.cpp.
engine::RefPtr<engine::Node> tovoMakePrintScreenView();

#pragma once
// The two promotion views the frame itself opens: the exit dialog on the back key and the
// HUD's more-games button. They live with the cross-promotion code, which the frame does
// not include; the game defines these (game/promo/PromoPanels.cpp).
#include "engine/scene/Node.h"

// A new exit dialog, built and ready to be added to the running scene.
engine::RefPtr<engine::Node> tovoMakeExitDialog();
// The HUD's more-games button.
engine::RefPtr<engine::Node> tovoMakeMoreGamesButton();

#pragma once
// Dialogs and panels the frame opens but does not build: each is defined beside its own
// code in game/menus or game/promo, as the screens' entries are, so the frame never
// includes a header of theirs.
#include "game/frame/TovoBaseView.h"

// The screenshot dialog that the HUD's save button opens; defined in
// game/menus/PrintScreenView.cpp.
engine::RefPtr<TovoBaseView> tovoMakePrintScreenView();

// The exit dialog that the back key opens, and the HUD's more-games button; defined in
// game/promo/PromoPanels.cpp.
engine::RefPtr<TovoBaseView> tovoMakeExitDialog();
engine::RefPtr<engine::Node> tovoMakeMoreGamesButton();

// The parents' panel, behind the parents' gate; `openPage` is the host call that shows the
// parents' page. False while another dialog is open. Defined in
// game/menus/ParentsPanelView.cpp.
bool tovoOpenParentsPanel(void (*openPage)());

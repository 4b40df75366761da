// The game's screens, in the order a child meets them, and with them the order of the
// kitchen's steps: the HUD's next button walks the entries marked `step` from top to
// bottom. A new screen adds its line here; the entry itself lives beside the screen's code.
#include "game/frame/LogoView.h"
#include "game/frame/TovoScreenTable.h"
#include "game/kitchen/DressUpView.h"
#include "game/kitchen/MakeBatterView.h"
#include "game/kitchen/MakeConeView.h"
#include "game/kitchen/MakeIceCreamView.h"
#include "game/kitchen/SelectMaterialView.h"
#include "game/kitchen/ShowView.h"
#include "game/menus/HomeView.h"

namespace {
// Screens that nothing in the game builds yet or any more: their ad and HUD rules only.
TovoScreen mapScreen() {
    return {.scene = SCENE_MAP, .name = "map", .banner = true, .interstitial = true, .nextShown = false};
}
TovoScreen trophyScreen() { return {.scene = SCENE_TROPHY, .name = "trophy", .banner = true, .stars = true}; }
}  // namespace

const std::vector<TovoScreen>& tovoScreens() {
    static const std::vector<TovoScreen> screens = {
        LogoView::screen(),
        HomeView::screen(),
        mapScreen(),
        SelectMaterialView::screen(),
        MakeBatterView::screen(),
        MakeConeView::screen(),
        MakeIceCreamView::screen(),
        DressUpView::screen(),
        ShowView::screen(),
        trophyScreen(),
    };
    return screens;
}

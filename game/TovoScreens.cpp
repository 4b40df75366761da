// The game's screens, in id order. A new screen adds its entry here; the entry itself
// lives beside the screen's code.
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
// A screen that nothing in the game builds yet or any more: its ad and HUD rules only.
TovoScreen withoutView(CURRENTSCENE scene, const char* name, bool interstitial, int nextStep) {
    TovoScreen s;
    s.scene = scene;
    s.name = name;
    s.banner = true;
    s.interstitial = interstitial;
    s.nextStep = nextStep;
    return s;
}

std::vector<TovoScreen> makeScreens() {
    TovoScreen map = withoutView(SCENE_MAP, "map", true, 0);
    map.nextShown = false;
    TovoScreen trophy = withoutView(SCENE_TROPHY, "trophy", false, 0);
    trophy.stars = true;
    return {
        LogoView::screen(),
        HomeView::screen(),
        map,
        SelectMaterialView::screen(),
        MakeBatterView::screen(),
        MakeConeView::screen(),
        MakeIceCreamView::screen(),
        DressUpView::screen(),
        ShowView::screen(),
        trophy,
    };
}
}  // namespace

const std::vector<TovoScreen>& tovoScreens() {
    static const std::vector<TovoScreen> screens = makeScreens();
    return screens;
}

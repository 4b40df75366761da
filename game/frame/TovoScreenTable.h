#pragma once
// One entry per screen, kept beside the screen's own code: how its view is made, what
// the switcher does on arrival, what the HUD shows, and what the tests check of it.
// The switcher, the HUD, the asset check and the reference screenshots all read this
// table, so adding a screen is its own files plus one line in game/TovoScreens.cpp.
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/frame/TovoScene.h"

// A reference screenshot: scenario commands played from the screen's arrival (or from
// launch when `fromLaunch`), then the frame is compared with tests/golden/NAME-WxH.png.
struct TovoScreenShot {
    std::string name;
    std::string play;
    bool fromLaunch = false;
};

// Node names a screen looks up in one of its layouts, below the path `under`
// ("" the root, "a/b" by names, "*" any one node).
struct TovoLayoutNodes {
    std::string layout;
    std::string under;
    std::vector<std::string> names;
};

// Pictures named PREFIX + N + ".png" for every N in [first, last].
struct TovoPictureFamily {
    std::string prefix;
    int first = 1;
    int last = 1;
};

struct TovoScreen {
    CURRENTSCENE scene = SCENE_LOGO;
    const char* name = "";
    // Null for screens that nothing opens (the step map, the trophy room).
    engine::RefPtr<engine::Node> (*makeView)() = nullptr;
    bool banner = false;
    bool interstitial = false;
    bool stars = false;        // the effect layer's drifting stars
    bool hud = true;           // the HUD bar is shown
    bool nextShown = true;     // the HUD's next button on arrival (a step hides it until done)
    int nextStep = 0;          // where next leads; 0 nowhere
    void (*onArrive)() = nullptr;  // extra work on arrival, after the ad calls
    // Work before the screen is torn down; `view` is the main layer's current view.
    void (*onLeave)(engine::Node* view) = nullptr;
    std::vector<TovoScreenShot> shots;
    std::vector<TovoLayoutNodes> layoutNodes;
    std::vector<TovoPictureFamily> pictureFamilies;
};

// Every screen, in id order (the game's list in game/TovoScreens.cpp).
const std::vector<TovoScreen>& tovoScreens();
// The entry of `scene`, or null.
const TovoScreen* tovoFindScreen(int scene);

// Makes a screen's view: `makeView = &tovoMakeView<HomeView>`.
template <typename View>
engine::RefPtr<engine::Node> tovoMakeView() {
    return View::template create<View>();
}

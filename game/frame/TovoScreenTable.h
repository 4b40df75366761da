#pragma once
// One entry per screen, kept beside the screen's own code: how its view is made, what
// the switcher does on arrival, what the HUD shows, and what the tests check of it.
// An entry is a definition: `return {.scene = SCENE_SHOW, .name = "show", ...};` names
// only what differs from the defaults below. The switcher, the HUD, the command line, the
// asset check and the reference screenshots all read this table; the screens and the
// order of the kitchen's steps are one list in game/TovoScreens.cpp.
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/frame/TovoScene.h"

// A reference screenshot: the scenario tests/reference/shots/NAME.scn played from the
// screen's arrival (or from launch when `fromLaunch`), then the frame is compared with
// tests/golden/NAME-WxH.png.
struct TovoScreenShot {
    std::string name;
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
    // The screen's number: the switcher's id, `--start-scene N`, a scenario's `expect scene N`.
    int scene = 0;
    const char* name = "";
    // Null for screens that nothing opens (the step map, the trophy room).
    engine::RefPtr<engine::Node> (*makeView)() = nullptr;
    bool banner = false;
    bool interstitial = false;
    bool stars = false;        // the effect layer's drifting stars
    bool hud = true;           // the HUD bar is shown
    bool nextShown = true;     // the HUD's next button on arrival (a step hides it until done)
    bool step = false;         // a step of the kitchen: next leads to the following step
    void (*onArrive)() = nullptr;  // extra work on arrival, after the ad calls
    // Work before the screen is torn down; `view` is the main layer's current view.
    void (*onLeave)(engine::Node* view) = nullptr;
    std::vector<TovoScreenShot> shots = {};
    std::vector<TovoLayoutNodes> layoutNodes = {};
    std::vector<TovoPictureFamily> pictureFamilies = {};
    // Pictures the screen's views (and the HUD's effects on it) load by name, outside layouts.
    std::vector<std::string> pictures = {};
};

// Every screen, in the order a child meets them (the game's list in game/TovoScreens.cpp).
const std::vector<TovoScreen>& tovoScreens();
// The entry of `scene`, or null.
const TovoScreen* tovoFindScreen(int scene);
// Where the HUD's next button leads from `scene`: the step after it in the list; 0 from
// the last step and from a screen that is not a step.
int tovoNextStep(int scene);
// What is wrong with `screens` as a table, one line each: numbers used twice or not
// positive, names used twice or empty, a step without a view, a numbered screen of the
// game (CURRENTSCENE) without its entry. Empty for a sound table.
std::vector<std::string> tovoCheckScreens(const std::vector<TovoScreen>& screens);

// Makes a screen's view: `.makeView = &tovoMakeView<HomeView>`.
template <typename View>
engine::RefPtr<engine::Node> tovoMakeView() {
    return View::template create<View>();
}

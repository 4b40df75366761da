#pragma once
// The moments of play the screen benchmarks measure: per screen state, the screen and the
// scenario commands that reach the moment from the screen's arrival.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/BenchSession.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScene.h"
#include "game/kitchen/MakeIceCreamView.h"
#include "game/promo/AppManager.h"
#include "tests/support/AppListService.h"

namespace bench {

inline const std::string kFillTheOven = "tap kaoxiangkaibtn\nwait 0.5\ndrag root/shaozi to wan/mianhu\nwait 0.9\n"
                                        "drag root/shaozi to kaoxiangkai/shaozi\nwait 1.2\ntap kaoxiangguanbtn\n";
inline const std::string kOpenTheMachine = "wait 0.6\ntap root/kaikou\nwait 0.3\n";
inline const std::string kPourAll = "drag tool/*/yan to root/yan\nwait 0.4\ndrag tool/*/shui to root/shui\nwait 0.4\n"
                                    "drag tool/*/niunai to root/niunai\nwait 2.1\n";

// The vapour rises once the machine runs with a cone under it.
inline void startTheMachine() {
    if (auto* view = dynamic_cast<MakeIceCreamView*>(TovoMainLayer::getInstance()->getUINode())) view->addZhengShi();
    play("drag root/dantongbtn to root/dantong\ntap root/naiyou\ntap yes\ntap root/kaiguan\nwait 0.35\n");
}

// The apps panel lists the other games from the app list service: the tests' local service
// (tests/fixtures/appservice), started once for the program and stopped at its exit.
inline AppListService& appListService() {
    static AppListService* service = [] {
        const std::string fixtures =
            (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "tests" / "fixtures").string();
        setenv("CONE_FIXTURES", fixtures.c_str(), 0);
        return new AppListService();
    }();
    static struct Stop {
        ~Stop() { delete service; }
    } stop;
    return *service;
}

// The title asks the service for the lists as it shows, as on a player's first visit.
inline void askForTheAppLists() {
    AppListService& service = appListService();
    if (!service.running()) {
        std::fprintf(stderr, "bench: the app list service did not start (is python3 installed?)\n");
        std::exit(1);
    }
    AppManager::getInstance()->reset();
    AppManager::getInstance()->setServiceRoot(service.root());
    TovoData::getInstance()->setFirstHome(false);
}

// No lists for the states after it.
inline void forgetTheAppLists() { AppManager::getInstance()->reset(); }

struct ScreenState {
    const char* name;
    CURRENTSCENE scene;
    std::string play;            // from the screen's arrival to the moment
    int frames;                  // frames measured: no longer than the moment lasts
    void (*then)() = nullptr;    // work the commands cannot do, after them
    std::string leave = "";      // commands that close what the moment opened
    void (*before)() = nullptr;  // work before the screen is reached
    void (*after)() = nullptr;   // work after the leaving commands
};

// Goes to the state's screen and plays to its moment.
inline void reach(const ScreenState& s) {
    if (s.before) s.before();
    TovoScreenManager::getInstance()->changeScene(s.scene, false);
    if (!s.play.empty()) play(s.play);
    if (s.then) s.then();
}

inline void leave(const ScreenState& s) {
    if (!s.leave.empty()) play(s.leave);
    if (s.after) s.after();
}

inline const std::vector<ScreenState>& states() {
    static const std::vector<ScreenState> list = {
        {"title", SCENE_HOME, "wait 3\n", 120},  // the stars at their steady number
        {"selection", SCENE_SELECT, "wait 1\n", 120},
        {"batter_arrival", SCENE_BATTER, "", 24},  // the flour's sparkle still flying
        {"batter_idle", SCENE_BATTER, "wait 1\n", 120},
        {"batter_pouring", SCENE_BATTER, "wait 0.5\ndrag tool/*/mianfen to root/mianfen\nwait 0.4\ntap root/mianfen\n",
         108},
        {"cone_baking", SCENE_CONE, "wait 0.3\n" + kFillTheOven + "wait 2\n", 300},  // steam on the three vents
        {"cone_chooser", SCENE_CONE, "wait 0.3\n" + kFillTheOven + "wait 4.5\ntap kaoxiangkaibtn\nwait 0.5\n", 120},
        {"icecream_salting", SCENE_ICECREAM,
         kOpenTheMachine + "down tool/*/yan\nmove root/yan 0.3\nup\nwait 0.1\n", 100},
        {"icecream_vapour", SCENE_ICECREAM, kOpenTheMachine, 90, &startTheMachine},
        {"icecream_fruit", SCENE_ICECREAM,
         kOpenTheMachine + kPourAll + "tap tool/*/shuiguopan\ndrag tool/*/caomei to root/anban\nwait 0.6\n", 120},
        {"dressup", SCENE_DRESSUP, "tap tool/*/dressshuiguo\nwait 0.5\n", 120},
        {"show_eating", SCENE_SHOW, "tap zui\nwait 0.3\ntap flag/kou1\nwait 0.1\n", 120},
        {"screenshot_dialog", SCENE_SELECT, "wait 1\ntap @mainbtn_set_on.png\nwait 0.5\ntap @mainbtn_save.png\nwait 0.5\n",
         120, nullptr, "tap root/close\nwait 0.5\n"},
        {"exit_dialog", SCENE_HOME, "wait 1\nkey back\nwait 0.6\n", 120, nullptr, "key back\nwait 0.6\n"},
        // The lists and every picture in before the panel opens, and it at rest.
        {"apps_panel", SCENE_HOME, "wait 1.7\nwait network\ntap moregames\nwait 0.6\nwait network\nwait 0.5\n", 120,
         nullptr, "key back\nwait 0.6\n", &askForTheAppLists, &forgetTheAppLists},
    };
    return list;
}

}  // namespace bench

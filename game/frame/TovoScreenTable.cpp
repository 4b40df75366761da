/*
 * Finds screens in the game's table, follows its order from step to step and checks a table for
 * mistakes. Both lookups walk tovoScreens() from the front, so of two entries with one number
 * tovoFindScreen() returns the earlier.
 */
#include "game/frame/TovoScreenTable.h"

#include <set>

const TovoScreen* tovoFindScreen(int scene) {
    for (const TovoScreen& screen : tovoScreens())
        if (screen.scene == scene) return &screen;
    return nullptr;
}

int tovoNextStep(int scene) {
    const std::vector<TovoScreen>& screens = tovoScreens();
    bool found = false;
    // The test of `found` stands before the match, so a screen is never its own next step. Screens
    // that are not steps are passed over: with steps 4 and 6 around a non-step 5, 4 leads to 6.
    for (const TovoScreen& screen : screens) {
        if (found && screen.step) return screen.scene;
        if (screen.scene == scene) {
            if (!screen.step) return 0;
            found = true;
        }
    }
    return 0;
}

std::vector<std::string> tovoCheckScreens(const std::vector<TovoScreen>& screens) {
    std::vector<std::string> problems;
    std::set<int> numbers;
    std::set<std::string> names;
    for (const TovoScreen& screen : screens) {
        const std::string which = "screen " + std::to_string(screen.scene) + " \"" + screen.name + "\"";
        if (screen.scene <= 0) problems.push_back(which + ": its number is not positive");
        if (!numbers.insert(screen.scene).second) problems.push_back(which + ": its number is used twice");
        if (std::string(screen.name).empty()) problems.push_back(which + ": it has no name");
        else if (!names.insert(screen.name).second) problems.push_back(which + ": its name is used twice");
        if (screen.step && !screen.makeView) problems.push_back(which + ": a step without a view");
    }
    // Counts on the scene numbers running without a gap between these two; a gap would be reported
    // as a missing entry.
    for (int scene = SCENE_LOGO; scene <= SCENE_TROPHY; ++scene)
        if (!numbers.count(scene)) problems.push_back("screen " + std::to_string(scene) + " has no entry");
    return problems;
}

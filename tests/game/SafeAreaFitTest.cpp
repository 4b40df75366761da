// On a phone with a notch: every button of the HUD (closed and open, on every screen that
// shows it) and of every dialog lies inside the window's safe area, while the screens'
// backgrounds and the dialogs' backdrops still cover the whole window; and with the insets
// gone again every button is back where it is without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/ScenarioTargets.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoDialogs.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoParentsGate.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoScreenTable.h"
#include "game/promo/AppView.h"
#include "game/promo/MoreGamesView.h"
#include "tests/support/GameFixture.h"

using engine::Node;
using engine::Rect;
using engine::SafeInsets;

namespace {

engine::Director* director() { return engine::Director::getInstance(); }

std::string boxText(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.getMinX() << ", " << r.getMinY() << ") to (" << r.getMaxX() << ", " << r.getMaxY() << ")";
    return out.str();
}

// Within a hundredth of a point: the places are sums of scaled sizes.
constexpr float kSlack = 0.01f;
bool inside(const Rect& box, const Rect& area) {
    return box.getMinX() >= area.getMinX() - kSlack && box.getMaxX() <= area.getMaxX() + kSlack &&
           box.getMinY() >= area.getMinY() - kSlack && box.getMaxY() <= area.getMaxY() + kSlack;
}
bool covers(const Rect& box, const Rect& area) {
    return box.getMinX() <= area.getMinX() + kSlack && box.getMaxX() >= area.getMaxX() - kSlack &&
           box.getMinY() <= area.getMinY() + kSlack && box.getMaxY() >= area.getMaxY() - kSlack;
}

Rect windowRect() { return {0, 0, director()->getWinSize().width, director()->getWinSize().height}; }

Node* findNamed(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (const auto& child : root->getChildren())
        if (Node* found = findNamed(child.get(), name)) return found;
    return nullptr;
}

struct Button {
    std::string name;
    Rect box;
};

// The HUD's buttons where they are now, shown or not. The more-games button counts by its
// picture; the next button by the size it pulses around (it swells by a fifth and back).
std::vector<Button> hudButtons() {
    TovoButtonLayer* hud = TovoButtonLayer::getInstance();
    // In the order getButtons gives them; the last two are named below.
    static const char* const kNames[] = {"settings-open", "settings-close", "home", "music-is-on",
                                         "music-is-off",  "save",           "common"};
    std::vector<Button> buttons;
    std::size_t index = 0;
    for (Node* button : hud->getButtons()) {
        const std::string name = index < std::size(kNames) ? kNames[index] : "another button";
        ++index;
        if (auto* moreGames = dynamic_cast<MoreGamesBtnView*>(button)) {
            Node* picture = findNamed(moreGames, "moregames");
            EXPECT_NE(picture, nullptr);
            if (picture) buttons.push_back({"more-games button", scenario::boxOnScreen(picture)});
            continue;
        }
        if (button == hud->getNextButton()) {
            const float pulsing = button->getScale();
            button->setScale(hud->getButtons().front()->getScale());
            buttons.push_back({"next button", scenario::boxOnScreen(button)});
            button->setScale(pulsing);
            continue;
        }
        buttons.push_back({name, scenario::boxOnScreen(button)});
    }
    return buttons;
}

// Each dialog opened the way the game opens it, and the buttons a child taps on it.
struct DialogCase {
    const char* name;
    std::function<void()> open;
    std::vector<std::string> buttons;
};

void pressBack() {
    engine::InputEvent e;
    e.key = engine::KeyCode::Back;
    e.type = engine::InputEvent::Type::KeyPressed;
    director()->queueInput(e);
    e.type = engine::InputEvent::Type::KeyReleased;
    director()->queueInput(e);
    testclock::tickFrames(1);
}

const std::vector<DialogCase>& dialogCases() {
    static const std::vector<DialogCase> cases = {
        {"screenshot dialog", [] { TovoButtonLayer::getInstance()->onSave(nullptr); }, {"close", "email", "photo"}},
        {"exit dialog", [] { pressBack(); }, {"close", "tuichu"}},
        {"apps panel",
         [] { TovoDialogStack::getInstance()->open(TovoBaseView::create<AppView>(), director()->getRunningScene()); },
         {"close"}},
        {"parents' panel", [] { tovoOpenParentsPanel(nullptr); }, {"close", "music", "effects", "games", "page"}},
        {"parents' gate", [] { TovoParentsGate::ask({}); },
         {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7", "key8", "key9"}},
    };
    return cases;
}

// The open dialog's buttons, once it has slid into its place.
std::vector<Button> dialogButtons(const DialogCase& dialog) {
    std::vector<Button> buttons;
    TovoBaseView* top = TovoDialogStack::getInstance()->getTopDialog();
    EXPECT_NE(top, nullptr) << dialog.name << " did not open";
    if (!top) return buttons;
    for (const std::string& name : dialog.buttons) {
        Node* button = findNamed(top, name);
        EXPECT_NE(button, nullptr) << dialog.name << " has no " << name;
        if (button) buttons.push_back({dialog.name + std::string(" ") + name, scenario::boxOnScreen(button)});
    }
    return buttons;
}

// A direct child of the open dialog (its dimming backdrop, or its cover) over the window.
bool dialogBackdropCoversTheWindow() {
    TovoBaseView* top = TovoDialogStack::getInstance()->getTopDialog();
    if (!top) return false;
    for (const auto& child : top->getChildren())
        if (covers(scenario::boxOnScreen(child.get()), windowRect())) return true;
    return false;
}

void closeDialogs() {
    while (TovoDialogStack::getInstance()->back()) testclock::tickSeconds(1.0);
    testclock::tickSeconds(1.0);
}

class SafeAreaSession : public CleanGameTest {
protected:
    // The insets are set before the session starts (the page reads them before the game
    // builds its HUD) or, with `turnLater`, once the HUD is built (the device turned).
    void startAt(engine::Size window, const SafeInsets& insets, bool turnLater) {
        if (!turnLater) director()->setSafeInsets(insets);
        SessionConfig config;
        config.assetRoot = std::getenv("CONE_ASSETS");
        config.windowSize = window;
        config.headless = true;
        config.launch = false;
        std::string error;
        ASSERT_TRUE(session.start(config, &error)) << error;
        testclock::tickSeconds(0.3);
        if (turnLater) director()->setSafeInsets(insets);
    }

    static void openPanel() {
        TovoButtonLayer* hud = TovoButtonLayer::getInstance();
        hud->onSetOn(hud);
        testclock::tickSeconds(0.5);
        ASSERT_TRUE(hud->isPanelOpen());
    }
    static void closePanel() {
        TovoButtonLayer::getInstance()->onSetOff(nullptr);
        testclock::tickSeconds(0.5);
    }

    GameSession session;
};

struct InsetCase {
    const char* name;
    engine::Size window;
    SafeInsets insets;
    bool turnLater;
};
void PrintTo(const InsetCase& c, std::ostream* os) { *os << c.name; }

const InsetCase kInsetCases[] = {
    // A phone in landscape: the notch on the left, the home bar along the bottom.
    {"LeftNotch", {844, 390}, {47, 0, 0, 21}, false},
    {"RightNotch", {844, 390}, {0, 47, 0, 21}, false},
    {"TopInset", {844, 390}, {0, 0, 36, 0}, false},
    // Turned over with the game on: the notch comes to the other side.
    {"RightNotchAfterTurning", {844, 390}, {0, 47, 0, 21}, true},
    {"LeftNotchOnAWideTablet", {2160, 1080}, {96, 0, 24, 0}, true},
};

class SafeAreaFitTest : public SafeAreaSession, public ::testing::WithParamInterface<InsetCase> {
protected:
    void SetUp() override { startAt(GetParam().window, GetParam().insets, GetParam().turnLater); }
};

TEST_P(SafeAreaFitTest, EveryHudButtonKeepsInsideTheSafeAreaOnEveryScreenAndTheBackgroundCoversTheWindow) {
    const Rect safe = director()->getSafeRect();
    ASSERT_NE(safe, windowRect());
    int backgrounds = 0;
    for (const TovoScreen& screen : tovoScreens()) {
        if (!screen.makeView || !screen.hud) continue;
        TovoScreenManager::getInstance()->changeScene(screen.scene, false);
        testclock::tickSeconds(0.5);
        ASSERT_TRUE(TovoButtonLayer::getInstance()->isVisible()) << screen.name;
        for (const char* state : {"closed", "open"}) {
            if (std::string(state) == "open") openPanel();
            for (const Button& button : hudButtons())
                EXPECT_TRUE(inside(button.box, safe)) << screen.name << ", panel " << state << ": " << button.name
                                                      << " at " << boxText(button.box) << ", safe area "
                                                      << boxText(safe);
        }
        closePanel();
        auto* view = dynamic_cast<TovoBaseView*>(TovoMainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr) << screen.name;
        if (Node* background = view->getUIBgNode()) {
            ++backgrounds;
            EXPECT_TRUE(covers(scenario::boxOnScreen(background), windowRect()))
                << screen.name << "'s background at " << boxText(scenario::boxOnScreen(background));
        }
    }
    EXPECT_GT(backgrounds, 0);
}

TEST_P(SafeAreaFitTest, EveryDialogButtonKeepsInsideTheSafeAreaAndTheBackdropCoversTheWindow) {
    const Rect safe = director()->getSafeRect();
    TovoScreenManager::getInstance()->changeScene(SCENE_CONE, false);
    testclock::tickSeconds(0.5);
    for (const DialogCase& dialog : dialogCases()) {
        dialog.open();
        testclock::tickSeconds(1.0);
        const std::vector<Button> buttons = dialogButtons(dialog);
        EXPECT_EQ(buttons.size(), dialog.buttons.size());
        for (const Button& button : buttons)
            EXPECT_TRUE(inside(button.box, safe))
                << button.name << " at " << boxText(button.box) << ", safe area " << boxText(safe);
        EXPECT_TRUE(dialogBackdropCoversTheWindow()) << dialog.name;
        closeDialogs();
    }
}

INSTANTIATE_TEST_SUITE_P(Insets, SafeAreaFitTest, ::testing::ValuesIn(kInsetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where every button is on the first kitchen screen, closed and open, and on each dialog.
std::vector<Button> everyButton() {
    std::vector<Button> all;
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    testclock::tickSeconds(0.5);
    for (const Button& b : hudButtons()) all.push_back(b);
    TovoButtonLayer* hud = TovoButtonLayer::getInstance();
    hud->onSetOn(hud);
    testclock::tickSeconds(0.5);
    for (const Button& b : hudButtons()) all.push_back(b);
    hud->onSetOff(nullptr);
    testclock::tickSeconds(0.5);
    for (const DialogCase& dialog : dialogCases()) {
        dialog.open();
        testclock::tickSeconds(1.0);
        for (const Button& b : dialogButtons(dialog)) all.push_back(b);
        closeDialogs();
    }
    return all;
}

class NoInsetsTest : public SafeAreaSession {};

TEST_F(NoInsetsTest, InsetsTakenAwayAgainPutEveryButtonBackWhereItIsWithoutThem) {
    startAt({844, 390}, {}, false);
    const std::vector<Button> before = everyButton();
    director()->setSafeInsets({47, 0, 36, 21});
    const std::vector<Button> moved = everyButton();
    director()->setSafeInsets({});
    const std::vector<Button> after = everyButton();
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(moved.size(), before.size());
    int movedCount = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].box, before[i].box) << before[i].name << ": " << boxText(before[i].box) << " then "
                                               << boxText(after[i].box);
        movedCount += moved[i].box != before[i].box;
    }
    // The insets did move the buttons in between: the round trip is not a trip nowhere.
    EXPECT_GT(movedCount, static_cast<int>(before.size()) / 2);
}

}  // namespace

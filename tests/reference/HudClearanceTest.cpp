// The HUD never covers what a child must touch: at the five window shapes of the reference
// pictures, on every screen with a HUD, no node the screen's hit test is asked about,
// while it is shown, lies under a button of the closed HUD (the settings button, the
// more-games button beside it, the next button while it shows). The nodes are gathered
// while the screen's last reference moment is played from its arrival, and by a touch
// that misses everything, before and after. The open column stays on screen. Each shape
// starts a session of its own, as the reference pictures do, so this lives beside them
// and, like them, runs at the common shape only under the sanitizers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioTargets.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "game/frame/TovoBaseView.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoScreenFit.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoScreenTable.h"
#include "game/promo/MoreGamesView.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GoldenCompare.h"
#include "tests/reference/ShotScripts.h"

using engine::Node;
using engine::Rect;

namespace {

struct Shape {
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}
bool under(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}
bool shownNow(const Node* node) {
    return node->isVisible() && node->getOpacity() > 0 && TovoScreenFit::ancestorsVisible(node);
}
std::string boxText(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.getMinX() << ", " << r.getMinY() << ") to (" << r.getMaxX() << ", " << r.getMaxY() << ")";
    return out.str();
}

// The HUD's buttons, where they are now: the more-games button's place counts whether or
// not it shows yet (it shows once the app lists arrive).
struct HudButton {
    const char* name;
    Rect box;
};
std::vector<HudButton> hudButtons() {
    TovoButtonLayer* hud = TovoButtonLayer::getInstance();
    std::vector<HudButton> buttons;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (auto* item = dynamic_cast<engine::MenuItemImage*>(n)) {
            if (item->isVisible()) buttons.push_back({"button", scenario::boxOnScreen(item)});
        }
        if (auto* moreGames = dynamic_cast<MoreGamesBtnView*>(n)) {
            if (moreGames->getNumberOfRunningActions() > 0) return;  // on its way to its place
            if (Node* picture = moreGames->getUINode() ? moreGames->getUINode()->getChildByName("moregames") : nullptr)
                buttons.push_back({"more-games button", scenario::boxOnScreen(picture)});
            return;
        }
        for (const auto& child : n->getChildren()) walk(child.get());
    };
    walk(hud);
    return buttons;
}

class HudClearanceTest : public CleanGameTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        SessionConfig config;
        config.assetRoot = std::getenv("CONE_ASSETS");
        config.windowSize = {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
        config.headless = true;
        std::string error;
        ASSERT_TRUE(session.start(config, &error)) << error;
        ScenarioHooks hooks;
        hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
        runner = std::make_unique<ScenarioRunner>(hooks);
        runner->setEcho(false);
        ASSERT_EQ(runner->runText("wait 1.7\n"), 0);  // past the logo
    }
    void TearDown() override {
        runner.reset();
        CleanGameTest::TearDown();
    }

    // A touch that lies on nothing: every listener asks its hit test about each candidate.
    static void missEverything() {
        engine::InputEvent e;
        e.location = {-10000, -10000};
        e.type = engine::InputEvent::Type::TouchBegan;
        engine::Director::getInstance()->queueInput(e);
        e.type = engine::InputEvent::Type::TouchEnded;
        engine::Director::getInstance()->queueInput(e);
        testclock::tickFrames(1);
    }

    GameSession session;
    std::unique_ptr<ScenarioRunner> runner;
};

TEST_P(HudClearanceTest, NoTouchableNodeLiesUnderTheClosedHudAndTheOpenColumnStaysOnScreen) {
    std::string moment;
    std::set<std::string> reported;  // one failure per node and button, not one per frame
    TovoBaseView::setHitTestWatcher([&](Node* node) {
        TovoButtonLayer* hud = TovoButtonLayer::getInstance();
        if (!hud->isVisible() || hud->isPanelOpen() || under(node, hud) || !shownNow(node)) return;
        if (!under(node, engine::Director::getInstance()->getRunningScene())) return;
        // A tool panel's backdrop takes presses so that they do not reach the scene, and
        // does nothing: nothing a child has to touch.
        if (node->getName() == "bg") return;
        const Rect box = scenario::boxOnScreen(node);
        for (const HudButton& button : hudButtons()) {
            if (!overlaps(box, button.box)) continue;
            const std::string what = moment + ": " + scenario::describe(node) + " under the HUD's " + button.name;
            if (reported.insert(what).second)
                ADD_FAILURE() << what << "\n  node " << boxText(box) << "\n  button " << boxText(button.box);
        }
    });
    for (const TovoScreen& screen : tovoScreens()) {
        if (!screen.makeView || !screen.hud) continue;
        // The screen's last reference moment is played through its earlier ones.
        const TovoScreenShot* furthest = nullptr;
        std::string furthestPlay;
        for (const TovoScreenShot& shot : screen.shots) {
            if (shot.fromLaunch) continue;
            std::string play = golden::shotScript(shot.name);
            if (play.empty()) continue;
            furthest = &shot;
            furthestPlay = std::move(play);
        }
        moment = std::string(screen.name) + " on arrival";
        // A moment may end in a dialog (the screenshot dialog): the back key closes it first,
        // as a child would, since the screen below stays paused while it is open.
        while (TovoDialogStack::getInstance()->back()) testclock::tickSeconds(0.6);
        TovoScreenManager::getInstance()->changeScene(screen.scene, true);
        ASSERT_EQ(runner->runText("wait 1.3\n"), 0);
        missEverything();
        if (!furthest) continue;
        moment = std::string(screen.name) + " playing to " + furthest->name;
        ASSERT_EQ(runner->runText(furthestPlay), 0) << moment;
        missEverything();
    }
    TovoBaseView::setHitTestWatcher(nullptr);

    // Open, the column stays on screen. (In the same session: a session at a large
    // window costs a tenth of a second to start.)
    TovoButtonLayer::getInstance()->onSetOn(nullptr);
    testclock::tickSeconds(0.5);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    for (const HudButton& button : hudButtons()) {
        const bool inside = button.box.getMinX() >= 0 && button.box.getMinY() >= 0 &&
                            button.box.getMaxX() <= win.width && button.box.getMaxY() <= win.height;
        EXPECT_TRUE(inside) << "open, the HUD's " << button.name << " leaves the window: " << boxText(button.box);
    }
}

// The shapes of the reference pictures, those this build draws them at.
std::vector<Shape> shapes() {
    std::vector<Shape> drawn;
    for (const Shape& s : {Shape{1024, 680}, Shape{1334, 750}, Shape{2048, 1536}, Shape{2160, 1080}, Shape{2400, 1080}})
        if (golden::drawsReferencesAt(s.width, s.height)) drawn.push_back(s);
    return drawn;
}
INSTANTIATE_TEST_SUITE_P(Shapes, HudClearanceTest, ::testing::ValuesIn(shapes()),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

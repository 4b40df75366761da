// The dialogs over a running screen: each takes the back key and every touch, back
// closes it without opening another, and the screen below (here the show's countdown)
// waits behind it and goes on from where it stood once the dialog has gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ScenarioTargets.h"
#include "engine/core/Director.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoDialogs.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/ShowView.h"
#include "game/promo/AppView.h"
#include "tests/support/CaseNames.h"
#include "tests/support/GameFixture.h"

using engine::InputEvent;
using engine::Node;

namespace {

engine::Scene* scene() { return engine::Director::getInstance()->getRunningScene(); }

void pressBack() {
    InputEvent e;
    e.key = engine::KeyCode::Back;
    e.type = InputEvent::Type::KeyPressed;
    engine::Director::getInstance()->queueInput(e);
    e.type = InputEvent::Type::KeyReleased;
    engine::Director::getInstance()->queueInput(e);
    testclock::tickFrames(1);
}

// Each dialog opened the way the game opens it.
struct DialogCase {
    const char* name;
    std::function<void()> open;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

const DialogCase kDialogs[] = {
    {"screenshot", [] { TovoButtonLayer::getInstance()->onSave(nullptr); }},
    {"apps_panel", [] { TovoDialogStack::getInstance()->open(TovoBaseView::create<AppView>(), scene()); }},
    {"exit", [] { pressBack(); }},
};

class DialogOverTheShowTest : public GameFixture, public testing::WithParamInterface<DialogCase> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        TovoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
        show = dynamic_cast<ShowView*>(TovoMainLayer::getInstance()->getUINode());
        ASSERT_NE(show, nullptr);
        tickSeconds(0.1);
        tap(scenario::centreOnScreen(layoutChild("zui")));
        tap(scenario::centreOnScreen(spot(1)));
        ASSERT_TRUE(show->isStarted());
        tickSeconds(2.5);  // half way from 7 to 6
        ASSERT_EQ(show->getCountdown(), 7);
    }

    Node* layoutChild(const char* name) const { return show->getUINode()->getChildByName(name); }
    Node* spot(int n) const { return layoutChild("flag")->getChildByName("kou" + std::to_string(n)); }
    static std::size_t openDialogs() { return TovoDialogStack::getInstance()->getDialogCount(); }

    ShowView* show = nullptr;
};

TEST_P(DialogOverTheShowTest, BackClosesItAndOpensNoOtherOne) {
    GetParam().open();
    ASSERT_EQ(openDialogs(), 1u);
    tickSeconds(0.6);
    pressBack();
    tickSeconds(0.6);
    EXPECT_EQ(openDialogs(), 0u) << "back closes the open dialog";
    EXPECT_EQ(scene()->getChildByName("tuichu_view"), nullptr) << "and opens no exit dialog";
    pressBack();
    EXPECT_NE(scene()->getChildByName("tuichu_view"), nullptr) << "with none open, back opens the exit dialog";
}

TEST_P(DialogOverTheShowTest, TheCountdownWaitsBehindItAndGoesOnWhereItStood) {
    GetParam().open();
    ASSERT_EQ(openDialogs(), 1u);
    EXPECT_FALSE(TovoDialogStack::getInstance()->open(tovoMakeExitDialog(), scene(), "tuichu_view"))
        << "one dialog at a time";
    tickSeconds(10);
    EXPECT_EQ(show->getCountdown(), 7) << "the girl waits while the dialog is open";
    EXPECT_FALSE(show->isEnded());
    // The touch goes to the dialog, never to the ice cream under it.
    const std::uint8_t before = spot(2)->getOpacity();
    tap(scenario::centreOnScreen(spot(2)));
    EXPECT_EQ(spot(2)->getOpacity(), before);

    pressBack();
    for (int frame = 0; frame < 60 && openDialogs() > 0; ++frame) tickSeconds(1.0 / 60);  // slides out
    ASSERT_EQ(openDialogs(), 0u);
    // Half a second was left of the running second when the dialog opened.
    EXPECT_EQ(show->getCountdown(), 7);
    tickSeconds(0.45);
    EXPECT_EQ(show->getCountdown(), 7);
    tickSeconds(0.1);
    EXPECT_EQ(show->getCountdown(), 6);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogOverTheShowTest, testing::ValuesIn(kDialogs), NamedAfterPrintTo());

}  // namespace

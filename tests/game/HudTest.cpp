// The HUD: the next button's walk through the kitchen, and the open panel catching taps.
#include <gtest/gtest.h>

#include "tests/support/CaseNames.h"

#include "game/frame/TovoBaseView.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "tests/support/CountingView.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScreenCases.h"

namespace {

// Walks the HUD's next button and its open panel through real scene changes, then reads the result
// from the screen manager, the audio log and the recorded host calls. The parameterized walk runs
// once per listed screen and checks the button against an expectation worked out from that same
// list. The other tests first change to the scene they need, because what the HUD shows and
// accepts depends on it.
class HudTest : public GameFixture {};

// Where the list of screens says next leads from `screen`: the step after it, or nowhere.
int followingStep(const TovoScreen& screen) {
    // Zero stands for nowhere, both here and at the end of the list. The caller tests the result
    // as a truth value, so a step with scene number 0 would be read as staying put.
    if (!screen.step) return 0;
    const std::vector<TovoScreen>& screens = tovoScreens();
    bool passed = false;
    for (const TovoScreen& other : screens) {
        // Checked before the flag is updated, so a screen is not returned as its own successor. If
        // the list held step 5, non-step 6 and step 7, starting from 5 would skip 6 and give 7.
        if (passed && other.step) return other.scene;
        passed = passed || other.scene == screen.scene;
    }
    return 0;
}

class NextWalkTest : public HudTest, public ::testing::WithParamInterface<TovoScreen> {};

TEST_P(NextWalkTest, NextLeadsToTheFollowingStepOrStays) {
    const TovoScreen& screen = GetParam();
    TovoScreenManager::getInstance()->changeScene(screen.scene, false);
    const int clicksBefore = audio->startCount("click_btn.mp3");
    TovoButtonLayer::getInstance()->onNext(nullptr);
    const int following = followingStep(screen);
    EXPECT_EQ(TovoScreenManager::getInstance()->getCurrentScene(), following ? following : screen.scene);
    EXPECT_EQ(audio->startCount("click_btn.mp3"), clicksBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, NextWalkTest, ::testing::ValuesIn(tovoScreens()), NamedAfterPrintTo());

TEST_F(HudTest, TheShowSceneHasNoNextButtonAndNextThereOnlyClicks) {
    TovoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
    // Counted after the scene change, so requests made on entering the scene don't blur what the
    // button itself does.
    const int requests = recordingHost->count("hideBanner");
    TovoButtonLayer::getInstance()->onNext(nullptr);
    EXPECT_EQ(recordingHost->count("hideBanner"), requests);
    EXPECT_TRUE(TovoButtonLayer::getInstance()->isVisible());
}

TEST_F(HudTest, ATapOnTheViewWhileThePanelIsOpenOnlyClosesThePanel) {
    TovoScreenManager::getInstance()->changeScene(SCENE_CONE, false);
    auto view = TovoBaseView::create<CountingView>();
    view->setContentSize({1024, 680});
    TovoMainLayer::getInstance()->addUINode(view);
    TovoButtonLayer* hud = TovoButtonLayer::getInstance();
    hud->onSetOn(hud);
    tickSeconds(0.5);
    ASSERT_TRUE(hud->isPanelOpen());
    tap({600, 300});
    EXPECT_EQ(view->touches, 0);
    tickSeconds(0.5);
    EXPECT_FALSE(hud->isPanelOpen());
    tap({600, 300});
    EXPECT_EQ(view->touches, 1);
}

TEST_F(HudTest, TheTitleAndLogoHideTheWholeHud) {
    for (int scene : {SCENE_LOGO, SCENE_HOME}) {
        TovoScreenManager::getInstance()->changeScene(scene, false);
        EXPECT_FALSE(TovoButtonLayer::getInstance()->isVisible()) << scene;
        EXPECT_FALSE(TovoButtonLayer::getInstance()->onTouchBegan(nullptr, nullptr));
    }
}

}  // namespace

// The HUD: the next button's walk through the kitchen, and the open panel catching taps.
#include <gtest/gtest.h>

#include "tests/common/CaseNames.h"

#include "game/frame/TovoBaseView.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "tests/game/CountingView.h"
#include "tests/game/GameFixture.h"

namespace {

class HudTest : public GameFixture {};

struct WalkCase {
    int from, to;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << "from scene " << c.from; }

class NextWalkTest : public HudTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(NextWalkTest, NextLeadsToTheFollowingStep) {
    TovoScreenManager::getInstance()->changeScene(GetParam().from, false);
    const int clicksBefore = audio->startCount("click_btn.mp3");
    TovoButtonLayer::getInstance()->onNext(nullptr);
    EXPECT_EQ(TovoScreenManager::getInstance()->getCurrentScene(), GetParam().to);
    EXPECT_EQ(audio->startCount("click_btn.mp3"), clicksBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Kitchen, NextWalkTest,
                         ::testing::Values(WalkCase{SCENE_SELECT, SCENE_BATTER}, WalkCase{SCENE_BATTER, SCENE_CONE},
                                           WalkCase{SCENE_CONE, SCENE_ICECREAM},
                                           WalkCase{SCENE_ICECREAM, SCENE_DRESSUP},
                                           WalkCase{SCENE_DRESSUP, SCENE_SHOW}, WalkCase{SCENE_SHOW, SCENE_SHOW},
                                           WalkCase{SCENE_MAP, SCENE_MAP}),
                         NamedAfterPrintTo());

TEST_F(HudTest, TheShowSceneHasNoNextButtonAndNextThereOnlyClicks) {
    TovoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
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

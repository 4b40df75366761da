// The title screen's touches, panels served before everything, and a muted start.
#include <gtest/gtest.h>

#include "tests/support/ManualClock.h"
#include "tests/support/CountingView.h"
#include "app/GameSession.h"
#include "engine/core/Director.h"
#include "game/frame/LoadingView.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/menus/HomeView.h"
#include "tests/support/GameFixture.h"

using engine::Node;
using engine::Vec2;

namespace {

// The bounding box is expressed in the parent's space, so the parent's transform, not the node's
// own, turns it into world points. The node must therefore already have a parent.
Vec2 centreOf(Node* node) {
    const engine::Rect box = node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
    return {box.getMidX(), box.getMidY()};
}

class TitleTest : public GameFixture {};

// The two buttons are stacked so that one point hits both. The pressed node is read between press
// and lift, and the callback count after the lift shows that the losing button was not triggered
// either.
TEST_F(TitleTest, ATouchOnBothStartAndCommonSelectsStart) {
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    auto* title = dynamic_cast<HomeView*>(TovoMainLayer::getInstance()->getUINode());
    ASSERT_NE(title, nullptr);
    tickSeconds(1.5);  // start has popped in
    Node* start = title->getUINode()->getChildByName("start");
    Node* common = title->getUINode()->getChildByName("common");
    // Both buttons are children of the same UI node, so copying the position alone is enough to
    // lay one over the other.
    common->setPosition(start->getPosition());
    touch(engine::InputEvent::Type::TouchBegan, centreOf(start));
    EXPECT_EQ(title->getClickNode(), start);
    touch(engine::InputEvent::Type::TouchEnded, centreOf(start));
    EXPECT_EQ(recordingHost->count("onCommon"), 0);
}

// The same point is pressed three times while the loading view is up. The panel's count goes to 1,
// stays at 1 while its listening is switched off, and reaches 2 once it is switched back on.
TEST_F(TitleTest, APanelIsServedBeforeTheLoadingViewAndTheHudUntilItStopsListening) {
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, true);  // the loading view is up
    auto panel = TovoBaseView::create<CountingPanel>();
    engine::Director::getInstance()->getRunningScene()->addChild(panel);
    // The newest child of the effect layer has to be the loading view. Without this check the
    // panel could win the touch simply because nothing was competing for it.
    auto* loading = dynamic_cast<LoadingView*>(TovoEffectLayer::getInstance()->getChildren().back().get());
    ASSERT_NE(loading, nullptr);
    touch(engine::InputEvent::Type::TouchBegan, {30, 30});
    touch(engine::InputEvent::Type::TouchEnded, {30, 30});
    EXPECT_EQ(panel->touches, 1);
    panel->clearEvent(true);
    touch(engine::InputEvent::Type::TouchBegan, {30, 30});
    touch(engine::InputEvent::Type::TouchEnded, {30, 30});
    EXPECT_EQ(panel->touches, 1);
    panel->clearEvent(false);
    touch(engine::InputEvent::Type::TouchBegan, {30, 30});
    EXPECT_EQ(panel->touches, 2);
}

// This test starts its own session, because mute has to be in the config before start() runs.
class MutedStart : public CleanGameTest {};

TEST_F(MutedStart, StartsSilentAndTheHudOffersMusicOn) {
    SessionConfig config;
    config.assetRoot = std::getenv("CONE_ASSETS");
    config.headless = true;
    config.mute = true;
    GameSession session;
    std::string error;
    ASSERT_TRUE(session.start(config, &error)) << error;
    EXPECT_FALSE(TovoSoundManager::getInstance()->getIsSoundOn());
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    EXPECT_EQ(session.recordingAudio()->musicState(), engine::MusicState::Stopped);  // loaded, then stopped
    // One recorded start together with the Stopped state tells music that was started and then
    // silenced from music that was never requested.
    EXPECT_EQ(session.recordingAudio()->startCount("sound/bg.mp3"), 1);
    TovoScreenManager::getInstance()->changeScene(SCENE_CONE, false);
    TovoButtonLayer* hud = TovoButtonLayer::getInstance();
    hud->onSetOn(hud);
    testclock::tickFrames(1);
    // Both flags begin false, so musicOffShown can only turn true if the walk finds that item and
    // it is visible.
    bool musicOffShown = false, musicOnShown = false;
    // The lambda calls itself for each child, so it needs a named std::function captured by
    // reference; an auto lambda could not refer to itself here.
    std::function<void(Node*)> walk = [&](Node* node) {
        if (auto* item = dynamic_cast<engine::MenuItemImage*>(node)) {
            if (item->getPictureName() == "mainbtn_music_off.png") musicOffShown = item->isVisible();
            if (item->getPictureName() == "mainbtn_music_on.png") musicOnShown = item->isVisible();
        }
        for (const auto& child : node->getChildren()) walk(child);
    };
    walk(hud);
    EXPECT_TRUE(musicOffShown);
    EXPECT_FALSE(musicOnShown);
    EXPECT_TRUE(session.recordingAudio()->playingEffects().empty());  // even the click stays silent
    // Pressing the music button has to undo the muted start, so the state must go from Stopped to
    // Playing within the same call, with no frame ticked in between.
    hud->onMusicOn(hud);
    EXPECT_EQ(session.recordingAudio()->musicState(), engine::MusicState::Playing);
}

}  // namespace

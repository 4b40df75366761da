// The parents' panel: music and effects switched apart through the real sound manager
// (heard on the recording audio engine), the HUD's one switch shown in it, the other
// games switched off and on, and the parents' page asked of the host.
#include "game/menus/ParentsPanelView.h"

#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioEngine.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoDialogStack.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSettings.h"
#include "game/frame/TovoSoundManager.h"
#include "tests/support/GameFixture.h"
#include "tests/game/ParentsGateSupport.h"

using engine::Node;

namespace {

class ParentsPanelTest : public GameFixture {
protected:
    // Opens the panel directly, without the gate, with showCommon as the action behind its page
    // button. EXPECT is used because ASSERT cannot stand in a function that returns a value; the
    // result is null if the panel is not found.
    ParentsPanelView* open() {
        TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
        tickSeconds(0.5);
        EXPECT_TRUE(ParentsPanelView::open(&TovoSDKManager::showCommon));
        return dynamic_cast<ParentsPanelView*>(
            engine::Director::getInstance()->getRunningScene()->getChildByName(ParentsPanelView::kName));
    }
    static void tapNode(ParentsPanelView* panel, const char* name) {
        const engine::Rect box = scenario::boxOnScreen(panel->getUINode()->getChildByName(name));
        tapGateAt({box.getMidX(), box.getMidY()});
    }
    // Returns the name of the picture on the switch, so the tests compare what a grown-up sees and
    // not only the stored setting.
    static std::string switchShown(ParentsPanelView* panel, const char* name) {
        return scenario::pictureShown(panel->getUINode()->getChildByName(name));
    }
    static TovoSoundManager* sound() { return TovoSoundManager::getInstance(); }
};

TEST_F(ParentsPanelTest, MusicAndEffectsAreSwitchedApart) {
    // Music has to be playing before the panel opens, or switching it off and on again would have
    // nothing to stop and bring back.
    TovoSoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");
    ParentsPanelView* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(switchShown(panel, "music"), ParentsPanelView::kSwitchOn);
    EXPECT_EQ(switchShown(panel, "effects"), ParentsPanelView::kSwitchOn);

    tapNode(panel, "music");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(switchShown(panel, "music"), ParentsPanelView::kSwitchOff);
    // Counted after the tap on the switch, so a click made by that tap is not mistaken for the one
    // asked for next.
    const int clicks = audio->startCount("click_btn.mp3");
    sound()->playClickTool();
    EXPECT_EQ(audio->startCount("click_btn.mp3"), clicks + 1) << "the effects play on without the music";

    tapNode(panel, "effects");
    EXPECT_EQ(switchShown(panel, "effects"), ParentsPanelView::kSwitchOff);
    sound()->onPlayEffect("qie.mp3");
    EXPECT_EQ(audio->startCount("qie.mp3"), 0);

    tapNode(panel, "music");
    // Nobody asks for the track again: the switch alone has to resume what was playing.
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "the music comes back alone";
    // The effects stay off through all this, in the manager and in the stored settings below, so
    // neither switch drags the other along.
    EXPECT_FALSE(sound()->getIsEffectsOn());
    sound()->onPlayEffect("qie.mp3");
    EXPECT_EQ(audio->startCount("qie.mp3"), 0);
    EXPECT_FALSE(TovoSettings::getInstance()->getEffectsOn());
    EXPECT_TRUE(TovoSettings::getInstance()->getMusicOn());
}

TEST_F(ParentsPanelTest, ShowsWhatTheHudsOneSwitchDidAndTheHudShowsThePanelsChoice) {
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    tickSeconds(0.5);
    TovoButtonLayer::getInstance()->onMusicOff(nullptr);
    ParentsPanelView* panel = open();
    EXPECT_EQ(switchShown(panel, "music"), ParentsPanelView::kSwitchOff);
    EXPECT_EQ(switchShown(panel, "effects"), ParentsPanelView::kSwitchOff);
    // Turns only the effects back on, leaving music off and effects on, the mixed state that the
    // HUD's single switch has to show somehow.
    tapNode(panel, "effects");
    tapNode(panel, "close");
    EXPECT_EQ(TovoDialogStack::getInstance()->getDialogCount(), 0u);
    EXPECT_TRUE(sound()->getIsSoundOn()) << "the HUD's switch reads sound on while the effects play";
    // Follows from the check above: since the mixed state reads as sound on, this tap switches off
    // and does not bring the music back.
    TovoButtonLayer::getInstance()->onMusicOff(nullptr);  // one tap turns both off again
    EXPECT_FALSE(sound()->getIsMusicOn() || sound()->getIsEffectsOn());
}

TEST_F(ParentsPanelTest, TheOtherGamesSwitchAndThePage) {
    ParentsPanelView* panel = open();
    tapNode(panel, "games");
    EXPECT_FALSE(TovoSettings::getInstance()->getShowOtherGames());
    EXPECT_EQ(switchShown(panel, "games"), ParentsPanelView::kSwitchOff);
    tapNode(panel, "games");
    EXPECT_TRUE(TovoSettings::getInstance()->getShowOtherGames());
    // Runs the action that was given to open(), which is how the host's showCommon gets counted.
    tapNode(panel, "page");
    EXPECT_EQ(recordingHost->count("showCommon"), 1) << "past the gate already: the page opens at once";
    EXPECT_EQ(openParentsGate(), nullptr);
    EXPECT_NE(panel->getParent(), nullptr) << "the panel stays";
}

TEST_F(ParentsPanelTest, BackClosesIt) {
    ParentsPanelView* panel = open();
    ASSERT_NE(panel, nullptr);
    // Asks the dialog stack directly instead of sending a key; true means that an open dialog took
    // the request.
    EXPECT_TRUE(TovoDialogStack::getInstance()->back());
    EXPECT_EQ(TovoDialogStack::getInstance()->getDialogCount(), 0u);
}

}  // namespace

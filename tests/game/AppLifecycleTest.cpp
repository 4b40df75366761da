// The game out of sight and back: the app delegate's background and foreground, which both
// platforms call (a minimised window, a hidden page).
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/Director.h"
#include "game/frame/TovoMain.h"
#include "game/frame/TovoSoundManager.h"
#include "tests/support/GameFixture.h"

using engine::MusicState;
using engine::RecordingAudioEngine;

namespace {

class AppLifecycle : public CleanGameTest {
protected:
    void SetUp() override {
        TovoSoundManager::getInstance()->reset();
        auto recording = std::make_unique<RecordingAudioEngine>();
        // Taken before the move, which leaves the unique_ptr empty; the tests read the engine's
        // state through this pointer.
        audio_ = recording.get();
        engine::AudioEngine::install(std::move(recording));
        // The director is shared by the whole process, so the running state the tests start from
        // is set here.
        engine::Director::getInstance()->startAnimation();
    }
    void TearDown() override {
        // A test that stops between background and foreground would leave the shared director
        // halted for the next one.
        engine::Director::getInstance()->startAnimation();
        // Ownership was given away in SetUp, so audio_ must not be used from here on.
        engine::AudioEngine::install(nullptr);
        CleanGameTest::TearDown();
    }
    RecordingAudioEngine* audio_ = nullptr;
};

TEST_F(AppLifecycle, OutOfSightTheFramesAndTheSoundStopAndComeBackWhereTheyWere) {
    TovoSoundManager::getInstance()->onPlayBgSound("bg_music.mp3");
    ASSERT_EQ(audio_->musicState(), MusicState::Playing);

    TovoAppDelegate().applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(audio_->musicState(), MusicState::Paused);
    EXPECT_TRUE(audio_->areEffectsPaused());

    // A second temporary delegate: whatever the return needs to know cannot be kept in a member of
    // the first one.
    TovoAppDelegate().applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_EQ(audio_->musicState(), MusicState::Playing);
    EXPECT_FALSE(audio_->areEffectsPaused());
}

TEST_F(AppLifecycle, MusicSwitchedOffStaysOffWhenTheGameComesBack) {
    TovoSoundManager::getInstance()->onPlayBgSound("bg_music.mp3");
    TovoSoundManager::getInstance()->setMusicOn(false);
    // Switching music off pauses it, the same state the background leaves it in. Coming back must
    // therefore tell the player's own pause from the one made for the background, and resume only
    // the latter.
    ASSERT_EQ(audio_->musicState(), MusicState::Paused);

    TovoAppDelegate().applicationDidEnterBackground();
    TovoAppDelegate().applicationWillEnterForeground();
    EXPECT_EQ(audio_->musicState(), MusicState::Paused);
    // Shows that the return did take effect, so the music is not paused merely because nothing
    // resumed.
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}

}  // namespace

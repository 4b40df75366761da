/*
 * Checks how TovoSoundManager turns game requests into audio backend calls and how it keeps its
 * own list of running loops. Most tests run on a recording backend, comparing the manager's
 * switches and loop records with the logged calls and the playback state that results. One test
 * plays real assets through the SDL backend instead. The last group covers music and effects as
 * separate switches, with the combined switch and the watcher built over them. The manager is a
 * singleton, so its state has to be reset between tests.
 */
#include "game/frame/TovoSoundManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/SdlAudioEngine.h"
#include "tests/support/GameFixture.h"

using engine::AudioCall;
using engine::AudioCallKind;
using engine::MusicState;
using engine::RecordingAudioEngine;

namespace {

class SoundManager : public CleanGameTest {
protected:
    void SetUp() override {
        // The manager lives for the process: each test starts it at launch state, on a
        // backend of its own.
        sound()->reset();
        // The new backend goes in after the manager's reset, so the log a test reads holds nothing
        // from that reset. The fixture keeps a raw pointer for inspection while the engine owns
        // the object.
        auto recording = std::make_unique<RecordingAudioEngine>();
        audio_ = recording.get();
        engine::AudioEngine::install(std::move(recording));
    }
    // The backend is this test's own; the shared reset leaves backends to their owners.
    void TearDown() override {
        engine::AudioEngine::install(nullptr);
        CleanGameTest::TearDown();
    }

    static TovoSoundManager* sound() { return TovoSoundManager::getInstance(); }
    // Keeps the order of the log, so the nth PlayEffect entry is the nth effect started and its id
    // can be matched against later stops.
    std::vector<AudioCall> callsOf(AudioCallKind kind) const {
        std::vector<AudioCall> found;
        for (const AudioCall& c : audio_->calls()) {
            if (c.kind == kind) found.push_back(c);
        }
        return found;
    }

    RecordingAudioEngine* audio_ = nullptr;
};

struct PlayCase {
    const char* name;
    std::function<void(TovoSoundManager*)> play;
    const char* file;
    bool loop;
};

// The looping row comes last on purpose: the first test that walks this table compares the one
// loop record with the last logged call.
const PlayCase kPlays[] = {
    {"effect", [](TovoSoundManager* s) { s->onPlayEffect("qie.mp3"); }, "qie.mp3", false},
    {"click", [](TovoSoundManager* s) { s->playClickTool(); }, "click_btn.mp3", false},
    {"doudou", [](TovoSoundManager* s) { s->playClickToolDouDou(); }, "doudou.mp3", false},
    {"loop", [](TovoSoundManager* s) { s->onPlayLoopEffect("daoshui.mp3"); }, "daoshui.mp3", true},
};

}  // namespace

TEST_F(SoundManager, SoundIsOnAtLaunch) { EXPECT_TRUE(sound()->getIsSoundOn()); }

TEST_F(SoundManager, PlaysEachKindOfEffectAtNeutralPitchPanAndGain) {
    for (const PlayCase& c : kPlays) {
        const size_t before = audio_->calls().size();
        c.play(sound());
        ASSERT_EQ(audio_->calls().size(), before + 1) << c.name;
        const AudioCall& call = audio_->calls().back();
        EXPECT_EQ(call.kind, AudioCallKind::PlayEffect) << c.name;
        EXPECT_EQ(call.file, c.file) << c.name;
        EXPECT_EQ(call.loop, c.loop) << c.name;
        EXPECT_FLOAT_EQ(call.pitch, 1.0f) << c.name;
        EXPECT_FLOAT_EQ(call.pan, 0.0f) << c.name;
        EXPECT_FLOAT_EQ(call.gain, 1.0f) << c.name;
    }
    // Four plays leave one record, because one-shot effects are not listed. The record carries the
    // id the backend gave, which is what a later stop needs.
    ASSERT_EQ(sound()->getLoopEffects().size(), 1u);
    EXPECT_EQ(sound()->getLoopEffects()[0].fileName, "daoshui.mp3");
    EXPECT_EQ(sound()->getLoopEffects()[0].soundId, audio_->calls().back().id);
}

TEST_F(SoundManager, WithSoundOffNothingStartsAndNoLoopIsListed) {
    sound()->onStopSound();
    EXPECT_FALSE(sound()->getIsSoundOn());
    // Counted after the switch, so the calls that turning sound off makes are left out of the
    // comparison.
    const size_t before = audio_->calls().size();
    for (const PlayCase& c : kPlays) {
        c.play(sound());
        EXPECT_EQ(audio_->startCount(c.file), 0) << c.name;
    }
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    sound()->onStopLoopEffect("daoshui.mp3");
    EXPECT_EQ(audio_->calls().size(), before) << "a stop with nothing listed reaches the player";
}

TEST_F(SoundManager, LoopsOfOneNameStopOnePerCallOldestFirst) {
    sound()->onPlayLoopEffect("jiaoban.mp3");
    sound()->onPlayLoopEffect("shizhong.mp3");
    // The same name is assembled at run time, so the two loops match by their characters and not
    // by sharing one literal.
    sound()->onPlayLoopEffect(std::string("jiao") + "ban.mp3");
    const auto starts = callsOf(AudioCallKind::PlayEffect);
    ASSERT_EQ(starts.size(), 3u);
    const unsigned older = starts[0].id, clock = starts[1].id, newer = starts[2].id;

    // Only one of the two loops with this name may end, and it is the one started first; the loop
    // of another name is untouched.
    sound()->onStopLoopEffect("jiaoban.mp3");
    EXPECT_FALSE(audio_->isEffectPlaying(older));
    EXPECT_TRUE(audio_->isEffectPlaying(newer));
    EXPECT_TRUE(audio_->isEffectPlaying(clock));

    sound()->onStopLoopEffect("jiaoban.mp3");
    EXPECT_FALSE(audio_->isEffectPlaying(newer));
    EXPECT_TRUE(audio_->isEffectPlaying(clock));

    sound()->onStopLoopEffect("jiaoban.mp3");  // none left
    // Three stop requests produce two backend calls, since the third finds no record with that
    // name.
    EXPECT_EQ(callsOf(AudioCallKind::StopEffect).size(), 2u);
    ASSERT_EQ(sound()->getLoopEffects().size(), 1u);
    EXPECT_EQ(sound()->getLoopEffects()[0].fileName, "shizhong.mp3");
}

TEST_F(SoundManager, LoopRecordKeepsItsOwnCopyOfTheName) {
    char name[] = "daoyeti.mp3";
    sound()->onPlayLoopEffect(name);
    // Both strings have 11 characters, so the copy fits the buffer exactly with its terminator. A
    // record that kept only the pointer would now see the new text and the stop below would not
    // find it.
    std::strcpy(name, "overwrite!!");
    sound()->onStopLoopEffect("daoyeti.mp3");
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    EXPECT_TRUE(audio_->playingEffects().empty());
}

TEST_F(SoundManager, StopAllLoopsStopsEveryListedIdInOrderAndKeepsOneShots) {
    sound()->onPlayLoopEffect("daoshui.mp3");
    sound()->onPlayEffect("lingling.mp3");
    sound()->onPlayLoopEffect("chidongxi.mp3");
    const auto starts = callsOf(AudioCallKind::PlayEffect);

    sound()->onStopAllLoopEffect();
    const auto stops = callsOf(AudioCallKind::StopEffect);
    ASSERT_EQ(stops.size(), 2u);
    // Index 1 is the one-shot between the loops, so the stops must carry the ids at 0 and 2.
    EXPECT_EQ(stops[0].id, starts[0].id);
    EXPECT_EQ(stops[1].id, starts[2].id);
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    ASSERT_EQ(audio_->playingEffects().size(), 1u);
    EXPECT_EQ(audio_->playingEffects()[0].file, "lingling.mp3");
}

TEST_F(SoundManager, StopAllEffectsSilencesLoopsButKeepsTheirRecords) {
    sound()->onPlayBgSound("sound/bg.mp3");
    sound()->onPlayLoopEffect("shizhong.mp3");
    const unsigned clock = callsOf(AudioCallKind::PlayEffect).back().id;

    sound()->onStopAllEffect();
    EXPECT_TRUE(audio_->playingEffects().empty());
    // Silencing the effects does not clear the loop list. The record remains until its own stop
    // request, which still sends the old id to the backend and then removes it.
    EXPECT_EQ(sound()->getLoopEffects().size(), 1u);
    EXPECT_EQ(audio_->musicState(), MusicState::Playing);
    EXPECT_EQ(audio_->countCalls(AudioCallKind::PauseMusic) + audio_->countCalls(AudioCallKind::StopMusic), 0);

    sound()->onStopLoopEffect("shizhong.mp3");
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    ASSERT_FALSE(callsOf(AudioCallKind::StopEffect).empty());
    EXPECT_EQ(callsOf(AudioCallKind::StopEffect).back().id, clock);
}

TEST_F(SoundManager, SoundOffThenOnResumesTheMusicAndRestartsNoEffect) {
    sound()->onPlayBgSound("sound/bg.mp3");
    sound()->onPlayLoopEffect("chidongxi.mp3");
    sound()->onPlayEffect("xiao.mp3");

    sound()->onStopSound();
    EXPECT_EQ(audio_->musicState(), MusicState::Paused);
    EXPECT_TRUE(audio_->playingEffects().empty());
    EXPECT_TRUE(sound()->getLoopEffects().empty());

    // Taken after sound went off, so the single call counted below is the resume alone: neither
    // effect is started again and the music is not loaded a second time.
    const size_t before = audio_->calls().size();
    sound()->onPlaySound();
    EXPECT_TRUE(sound()->getIsSoundOn());
    EXPECT_EQ(audio_->musicState(), MusicState::Playing);
    ASSERT_EQ(audio_->calls().size(), before + 1);
    EXPECT_EQ(audio_->calls().back().kind, AudioCallKind::ResumeMusic);
    // The counts cover the whole test, so 1 means just the original start.
    EXPECT_EQ(audio_->startCount("sound/bg.mp3"), 1);
    EXPECT_EQ(audio_->startCount("chidongxi.mp3"), 1);
    EXPECT_EQ(audio_->startCount("xiao.mp3"), 1);
}

TEST_F(SoundManager, BackgroundMusicLoopsAndWithSoundOffIsLoadedThenStopped) {
    sound()->onPlayBgSound("sound/bg.mp3");
    EXPECT_EQ(audio_->musicState(), MusicState::Playing);
    EXPECT_TRUE(audio_->isMusicLooping());

    sound()->onStopSound();
    const size_t before = audio_->calls().size();
    sound()->onPlayBgSound("sound/bg.mp3");
    // Starting music with sound off makes exactly two calls, a looping play followed at once by a
    // stop. The backend therefore has the track but stays silent.
    ASSERT_EQ(audio_->calls().size(), before + 2);
    EXPECT_EQ(audio_->calls()[before].kind, AudioCallKind::PlayMusic);
    EXPECT_EQ(audio_->calls()[before].file, "sound/bg.mp3");
    EXPECT_TRUE(audio_->calls()[before].loop);
    EXPECT_EQ(audio_->calls()[before + 1].kind, AudioCallKind::StopMusic);
    EXPECT_EQ(audio_->musicState(), MusicState::Stopped);
}

TEST_F(SoundManager, MusicLoadedWhileSoundWasOffPlaysWhenSoundComesOn) {
    sound()->onStopSound();  // as --mute does, before the title starts the music
    sound()->onPlayBgSound("sound/bg.mp3");
    EXPECT_EQ(audio_->musicState(), MusicState::Stopped);
    sound()->onPlaySound();
    EXPECT_EQ(audio_->musicState(), MusicState::Playing);
    EXPECT_EQ(audio_->musicFile(), "sound/bg.mp3");
    EXPECT_TRUE(audio_->isMusicLooping());
    // From then on the switch pauses and resumes as usual.
    sound()->onStopSound();
    sound()->onPlaySound();
    // Sound has been turned on twice but there is one resume. The first time the music was
    // stopped, not paused, and had to come back without a resume; the second time it was paused
    // and could simply continue.
    EXPECT_EQ(audio_->countCalls(AudioCallKind::ResumeMusic), 1);
    EXPECT_EQ(audio_->musicState(), MusicState::Playing);
}

// The generated sounds through the real backend on the dummy driver.
TEST(SoundManagerOnSdl, PlaysGeneratedSoundsAndMusic) {
    // The final 0 keeps a driver already chosen in the environment. The variable has to be set
    // before the SDL engine is created, because SDL reads it when audio opens.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* assets = std::getenv("CONE_ASSETS");
    ASSERT_NE(assets, nullptr) << "CONE_ASSETS must name the built asset folder";
    engine::FileUtils::getInstance()->setDefaultPath(assets);
    // Effects are requested by bare file name and are looked up in this folder, while the music's
    // name already includes it.
    engine::FileUtils::getInstance()->addSearchPath("sound");
    auto sdl = std::make_unique<engine::SdlAudioEngine>();
    ASSERT_TRUE(sdl->isOpen());
    engine::AudioEngine::install(std::move(sdl));
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    TovoSoundManager* sound = TovoSoundManager::getInstance();
    // This test has no fixture to prepare the singleton, so it turns sound on and drops leftover
    // loop records itself; the size check below expects exactly one.
    sound->onPlaySound();
    sound->onStopAllLoopEffect();

    sound->onPlayLoopEffect("jiaoban.mp3");
    ASSERT_EQ(sound->getLoopEffects().size(), 1u);
    // An id of 0 stands for an effect that did not start.
    EXPECT_NE(sound->getLoopEffects()[0].soundId, 0u) << "the generated loop did not decode";
    sound->onStopLoopEffect("jiaoban.mp3");
    EXPECT_NE(audio->playEffect("click_btn.mp3"), 0u);

    sound->onPlayBgSound("sound/bg.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    sound->onStopSound();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    sound->onPlaySound();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // With no fixture teardown, the backend, the manager and the search paths are put back by hand
    // for whichever test runs next.
    engine::AudioEngine::install(nullptr);
    sound->reset();
    engine::FileUtils::getInstance()->reset();
}

// --- the music and the effects apart (the parents' panel), and the HUD's one switch ---

TEST_F(SoundManager, MusicOffPausesTheMusicAndTheEffectsPlayOn) {
    sound()->onPlayBgSound("sound/bg.mp3");
    sound()->setMusicOn(false);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    sound()->onPlayEffect("qie.mp3");
    sound()->onPlayLoopEffect("daoshui.mp3");
    EXPECT_EQ(audio_->startCount("qie.mp3"), 1);
    EXPECT_EQ(sound()->getLoopEffects().size(), 1u);
    // The combined state is on while either half is on. It reads false only when music and effects
    // are both off, as the watcher test below shows.
    EXPECT_TRUE(sound()->getIsSoundOn()) << "the HUD shows sound on while the effects play";
    sound()->setMusicOn(true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(audio_->musicFile(), "sound/bg.mp3");
}

TEST_F(SoundManager, EffectsOffSilencesAndForgetsTheEffectsAndTheMusicPlaysOn) {
    sound()->onPlayBgSound("sound/bg.mp3");
    // Started directly on the backend, this loop has no record in the manager. Its silence after
    // the switch shows that turning effects off stops everything playing, not just the listed
    // loops.
    const unsigned loop = audio_->playEffect("jiaoban.mp3", true);  // a loop the manager did not start
    sound()->onPlayLoopEffect("daoshui.mp3");
    sound()->setEffectsOn(false);
    EXPECT_TRUE(sound()->getLoopEffects().empty());
    EXPECT_FALSE(audio_->isEffectPlaying(loop));
    sound()->onPlayEffect("qie.mp3");
    sound()->onPlayLoopEffect("daoshui.mp3");
    EXPECT_EQ(audio_->startCount("qie.mp3"), 0);
    // The request made while effects are off is dropped rather than queued, so the total stays at
    // the one start made earlier.
    EXPECT_EQ(audio_->startCount("daoshui.mp3"), 1) << "only the start before the switch";
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_TRUE(sound()->getIsSoundOn());
}

TEST_F(SoundManager, MusicStartedWhileItIsOffIsSilentUntilItIsOn) {
    sound()->setMusicOn(false);
    // The request is remembered although nothing is heard: switching music on below plays this
    // file without a second request.
    sound()->onPlayBgSound("sound/bg.mp3");
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    sound()->onPlayEffect("qie.mp3");
    EXPECT_EQ(audio_->startCount("qie.mp3"), 1);
    sound()->setMusicOn(true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(audio_->musicFile(), "sound/bg.mp3");
}

TEST_F(SoundManager, TheOneSwitchTurnsBothAndTheWatcherHearsEachChangeOnce) {
    std::vector<std::string> heard;
    // The watcher writes to a local vector by reference, so it is removed at the end of the test,
    // before that vector goes away.
    sound()->setSwitchWatcher([&heard](TovoSoundManager::SOUNDSWITCH which, bool on) {
        heard.push_back(std::string(which == TovoSoundManager::SWITCH_MUSIC ? "music" : "effects") + (on ? " on" : " off"));
    });
    sound()->setMusicOn(false);
    sound()->onStopSound();  // the music is already off: only the effects change
    EXPECT_FALSE(sound()->getIsSoundOn());
    // Both halves are off at this point, so one call reports two changes, music first and then
    // effects.
    sound()->onPlaySound();
    sound()->setEffectsOn(true);  // no change, nothing heard
    // Five switch calls yield four entries: music off, effects off, then two from the combined
    // switch, and none from the call that changed nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"music off", "effects off", "music on", "effects on"}));
    EXPECT_TRUE(sound()->getIsMusicOn() && sound()->getIsEffectsOn());
    sound()->setSwitchWatcher(nullptr);
}

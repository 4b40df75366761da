/*
 * Drives RecordingAudioEngine and checks the record it keeps: the list of calls, the effects
 * counted as playing, and the state of the music. Most tests build an engine of their own, so no
 * call list carries over from one to the next. The install test works on the instance shared by
 * the whole process, and the missing-file test points the shared FileUtils at a temporary folder,
 * so that one has to reset it afterwards. No sound is decoded here: what is tested is the
 * bookkeeping that other tests can read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/io/FileUtils.h"

using engine::AudioCallKind;
using engine::AudioEngine;
using engine::MusicState;
using engine::RecordingAudioEngine;

// Playing the same file twice must give two ids, since a stop goes by id and not by name.
TEST(AudioRecording, EffectIdsAreDistinctNonZeroAndPlayingUntilStopped) {
    RecordingAudioEngine audio;
    const unsigned a = audio.playEffect("a.mp3");
    const unsigned b = audio.playEffect("b.mp3", true);
    const unsigned c = audio.playEffect("a.mp3");
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);

    // The middle effect is the one stopped, so the checks below also show that the others keep
    // their starting order: a, then c.
    audio.stopEffect(b);
    audio.stopEffect(b);       // already stopped
    audio.stopEffect(12345);   // never started
    ASSERT_EQ(audio.playingEffects().size(), 2u);
    EXPECT_EQ(audio.playingEffects()[0].id, a);
    EXPECT_EQ(audio.playingEffects()[1].id, c);
    EXPECT_FALSE(audio.isEffectPlaying(b));

    audio.stopAllEffects();
    EXPECT_TRUE(audio.playingEffects().empty());
    EXPECT_EQ(audio.countCalls(AudioCallKind::PlayEffect), 3);
    // Calls are counted whether or not they did anything: the real stop, the repeated one and the
    // unknown id make 3. The stopAllEffects call is not counted as a StopEffect.
    EXPECT_EQ(audio.countCalls(AudioCallKind::StopEffect), 3);
}

// The name must match the whole string that was passed in: "sound/bg.mp3" counts 1 while "bg.mp3"
// counts 0. Stopping takes nothing off, so daoshui.mp3 reaches 2 from a stopped loop and a later
// one-shot.
TEST(AudioRecording, StartCountAddsEffectAndMusicStartsOfThatNameOnly) {
    RecordingAudioEngine audio;
    const unsigned loop = audio.playEffect("daoshui.mp3", true);
    audio.stopEffect(loop);
    audio.playEffect("daoshui.mp3");
    audio.playEffect("click_btn.mp3");
    audio.playBackgroundMusic("sound/bg.mp3");
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();  // a resume is not a start
    EXPECT_EQ(audio.startCount("daoshui.mp3"), 2);
    EXPECT_EQ(audio.startCount("click_btn.mp3"), 1);
    EXPECT_EQ(audio.startCount("sound/bg.mp3"), 1);
    EXPECT_EQ(audio.startCount("bg.mp3"), 0);
    EXPECT_EQ(audio.startCount("never.mp3"), 0);
}

// Each row runs its steps on a new engine, so rows can be added or moved freely. Only a paused
// track can resume: Play, Pause, Stop, Resume ends Stopped because the stop also drops the pause.
TEST(AudioRecording, MusicStateFollowsAPlayersRules) {
    enum Op { Play, Stop, Pause, Resume };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        MusicState expected;
    };
    const Case cases[] = {
        {"nothing", {}, MusicState::Stopped},
        {"play", {Play}, MusicState::Playing},
        {"pause", {Play, Pause}, MusicState::Paused},
        {"resume where paused", {Play, Pause, Resume}, MusicState::Playing},
        {"stopped music does not resume", {Play, Stop, Resume}, MusicState::Stopped},
        {"pause with nothing playing", {Pause, Resume}, MusicState::Stopped},
        {"stop while paused", {Play, Pause, Stop, Resume}, MusicState::Stopped},
        {"a new track after a pause plays", {Play, Pause, Play}, MusicState::Playing},
    };
    for (const Case& c : cases) {
        RecordingAudioEngine audio;
        for (Op op : c.ops) {
            switch (op) {
                case Play: audio.playBackgroundMusic("sound/bg.mp3"); break;
                case Stop: audio.stopBackgroundMusic(); break;
                case Pause: audio.pauseBackgroundMusic(); break;
                case Resume: audio.resumeBackgroundMusic(); break;
            }
        }
        EXPECT_EQ(audio.musicState(), c.expected) << c.name;
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.expected == MusicState::Playing) << c.name;
        // Steps that change nothing are recorded as well: Pause then Resume with no music leaves
        // the state Stopped, but still gives 2 calls.
        EXPECT_EQ(audio.calls().size(), c.ops.size()) << c.name;
    }
}

TEST(AudioRecording, RecordsCallArgumentsInOrder) {
    RecordingAudioEngine audio;
    audio.playEffect("a.mp3", true, 1.5f, -0.5f, 0.25f);
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.areEffectsPaused());
    audio.resumeAllEffects();
    audio.playBackgroundMusic("m.mp3", false);
    ASSERT_EQ(audio.calls().size(), 4u);
    const auto& play = audio.calls()[0];
    EXPECT_EQ(play.kind, AudioCallKind::PlayEffect);
    EXPECT_EQ(play.file, "a.mp3");
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.pitch, 1.5f);
    EXPECT_FLOAT_EQ(play.pan, -0.5f);
    EXPECT_FLOAT_EQ(play.gain, 0.25f);
    EXPECT_EQ(audio.calls()[1].kind, AudioCallKind::PauseAllEffects);
    EXPECT_EQ(audio.calls()[2].kind, AudioCallKind::ResumeAllEffects);
    EXPECT_FALSE(audio.areEffectsPaused());
    EXPECT_EQ(audio.calls()[3].kind, AudioCallKind::PlayMusic);
    EXPECT_FALSE(audio.isMusicLooping());
    EXPECT_EQ(audio.musicFile(), "m.mp3");
}

// With nothing installed, getInstance hands out a recording engine and keeps returning that same
// one.
TEST(AudioRecording, IsTheStandInUntilABackendIsInstalled) {
    AudioEngine* standIn = AudioEngine::getInstance();
    ASSERT_NE(dynamic_cast<RecordingAudioEngine*>(standIn), nullptr);
    EXPECT_EQ(AudioEngine::getInstance(), standIn);

    auto mine = std::make_unique<RecordingAudioEngine>();
    // install takes over the ownership, so this plain pointer is kept only to compare addresses
    // and must not be used after the next install.
    RecordingAudioEngine* raw = mine.get();
    AudioEngine::install(std::move(mine));
    EXPECT_EQ(AudioEngine::getInstance(), raw);

    AudioEngine::install(nullptr);
    AudioEngine* fresh = AudioEngine::getInstance();
    ASSERT_NE(dynamic_cast<RecordingAudioEngine*>(fresh), nullptr);
    EXPECT_TRUE(static_cast<RecordingAudioEngine*>(fresh)->calls().empty());
}

TEST(AudioRecording, MissingFileUnderAnAssetRootIsLoggedOnceByName) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("cone_audio_recording_test_" + std::to_string(getpid()));
    fs::create_directories(root / "sound");
    std::ofstream(root / "sound" / "there.mp3") << "x";
    engine::FileUtils::getInstance()->setDefaultPath(root.string());
    engine::FileUtils::getInstance()->addSearchPath("sound");

    RecordingAudioEngine audio;
    testing::internal::CaptureStderr();
    audio.playEffect("there.mp3");
    audio.playEffect("gone.mp3");
    audio.playEffect("gone.mp3");
    audio.playBackgroundMusic("sound/gone_too.mp3");
    const std::string log = testing::internal::GetCapturedStderr();
    // The folder and the search paths are put back before the checks. FileUtils is shared, so
    // without the reset later tests would search a folder that is gone.
    fs::remove_all(root);
    engine::FileUtils::getInstance()->reset();

    // The file there.mp3 is found through the search path and logs nothing. The second request for
    // gone.mp3 adds no line, and names appear as they were asked for, without the temporary root.
    EXPECT_EQ(log, "audio: missing sound file gone.mp3\naudio: missing sound file sound/gone_too.mp3\n");
    EXPECT_EQ(audio.startCount("gone.mp3"), 2);  // still counted: the game asked for it
}

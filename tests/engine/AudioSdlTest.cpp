// The SDL_mixer backend on the dummy audio driver: real decoding and mixing, no speaker.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>

#include <unistd.h>

#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/SdlAudioEngine.h"

namespace fs = std::filesystem;
using engine::SdlAudioEngine;

namespace {

// Writes the low `bytes` bytes of value, lowest first, as WAV needs on any machine. For example
// 44100 is 0xAC44, so 4 bytes come out as 44 AC 00 00.
void writeLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

// A quiet mono 16-bit sine, long enough to still be playing while a test looks.
void writeSineWav(const fs::path& path, double seconds) {
    const std::uint32_t rate = 44100;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    out << "RIFF";
    // A RIFF size counts what follows the size field: 36 bytes of headers plus the data. Five
    // seconds are 220500 samples, so 441000 data bytes and 441036 here.
    writeLe(out, 36 + samples * 2, 4);
    out << "WAVEfmt ";
    writeLe(out, 16, 4);
    writeLe(out, 1, 2);  // PCM
    writeLe(out, 1, 2);  // mono
    writeLe(out, rate, 4);
    // Bytes per second, then bytes per sample frame below: one channel of 2 bytes gives 88200 and
    // 2. These must change together with the channel count or the sample width.
    writeLe(out, rate * 2, 4);
    writeLe(out, 2, 2);
    writeLe(out, 16, 2);
    out << "data";
    writeLe(out, samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double v = 0.2 * std::sin(2.0 * std::numbers::pi * 440.0 * i / rate);
        // The cast widens a negative sample with leading one bits, and the mask keeps its low 16:
        // -1 becomes 0xFFFF. The 0.2 above keeps the peak near 6553.
        writeLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v * 32767)) & 0xffff, 2);
    }
}

// Gives each test a temporary asset folder with three five-second tones and an open engine. The
// files and search paths are in place before the engine is made.
class AudioSdl : public testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 leaves a driver already chosen in the environment alone. It has to
        // be set before the engine opens the audio device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        root_ = fs::temp_directory_path() / ("cone_audio_sdl_" + std::to_string(getpid()));
        fs::create_directories(root_ / "sound");
        writeSineWav(root_ / "sound" / "tone.wav", 5.0);
        writeSineWav(root_ / "sound" / "other.wav", 5.0);
        writeSineWav(root_ / "music.wav", 5.0);
        engine::FileUtils::getInstance()->setDefaultPath(root_.string());
        engine::FileUtils::getInstance()->addSearchPath("sound");
        audio_ = std::make_unique<SdlAudioEngine>();
        ASSERT_TRUE(audio_->isOpen());
    }
    void TearDown() override {
        // The engine goes first, so it is closed before the files it played from are deleted.
        audio_.reset();
        engine::FileUtils::getInstance()->reset();  // the next test finds its files afresh
        fs::remove_all(root_);
    }

    fs::path root_;
    std::unique_ptr<SdlAudioEngine> audio_;
};

}  // namespace

// Looping effects are used so that none ends by itself and changes the channel counts.
// Mix_Playing(-1) counts over all channels.
TEST_F(AudioSdl, EffectsGetDistinctIdsAndStopByIdOnly) {
    const unsigned loop = audio_->playEffect("tone.wav", true);
    const unsigned other = audio_->playEffect("other.wav", true);
    ASSERT_NE(loop, 0u);
    ASSERT_NE(other, 0u);
    EXPECT_NE(loop, other);
    EXPECT_EQ(Mix_Playing(-1), 2);

    audio_->stopEffect(loop);
    EXPECT_EQ(Mix_Playing(-1), 1);
    // The freed channel goes to the next effect; the old id must not reach it.
    const unsigned next = audio_->playEffect("tone.wav", true);
    ASSERT_NE(next, 0u);
    audio_->stopEffect(loop);
    // Zero is what a refused effect returns, so a caller may pass it back here, and it must stop
    // nothing.
    audio_->stopEffect(0);
    EXPECT_EQ(Mix_Playing(-1), 2);

    audio_->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(AudioSdl, PauseAndResumeAllEffects) {
    audio_->playEffect("tone.wav", true);
    audio_->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 1);
    audio_->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    // Mix_Playing counts paused channels too, so this only shows that the effect survived.
    // Mix_Paused above is what tells paused from resumed.
    EXPECT_EQ(Mix_Playing(-1), 1);
}

// The old engine is released before SDL_Quit so that it shuts down while SDL is still up, and the
// new one then starts SDL again. The pause follows at once, with no wait that would let the clock
// move on.
TEST_F(AudioSdl, APauseRightAfterSdlRestartedItsClockStillPauses) {
    // SDL's clock starts again at 0 when SDL is quit and started again, as each game
    // session in one process does; the pause must not be lost in that first millisecond.
    audio_.reset();
    SDL_Quit();
    audio_ = std::make_unique<SdlAudioEngine>();
    ASSERT_TRUE(audio_->isOpen());
    ASSERT_NE(audio_->playEffect("tone.wav", true), 0u);
    audio_->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 1);
}

// The effects loop, so no channel frees up during the test: kChannels starts succeed and the 8
// extra ones return 0 instead of cutting off a running effect.
TEST_F(AudioSdl, MoreEffectsThanChannelsAreRefusedWithZero) {
    int started = 0;
    for (int i = 0; i < SdlAudioEngine::kChannels + 8; ++i) {
        if (audio_->playEffect("tone.wav", true) != 0) ++started;
    }
    EXPECT_EQ(started, SdlAudioEngine::kChannels);
}

// The log is kept per name and not per call: two requests for the same effect give one line,
// whatever the loop flag, and the missing music gives its own.
TEST_F(AudioSdl, MissingFileIsOneLogLineAndNoEffect) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio_->playEffect("nowhere.mp3"), 0u);
    EXPECT_EQ(audio_->playEffect("nowhere.mp3", true), 0u);
    audio_->playBackgroundMusic("sound/nowhere_bg.mp3");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "audio: missing sound file nowhere.mp3\naudio: missing sound file sound/nowhere_bg.mp3\n");
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST_F(AudioSdl, UndecodableFileIsLoggedOnceAndSkipped) {
    std::ofstream(root_ / "sound" / "broken.mp3") << "not a sound at all";
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio_->playEffect("broken.mp3"), 0u);
    EXPECT_EQ(audio_->playEffect("broken.mp3"), 0u);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("broken.mp3"), std::string::npos) << log;
    // The first newline is also the last character, so there is exactly one line, although the
    // file was asked for twice.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
}

// A paused track reports as not playing. The pause is undone by a resume or by a fresh start, but
// not after a stop.
TEST_F(AudioSdl, MusicPausesResumesAndStops) {
    audio_->playBackgroundMusic("music.wav");
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());

    audio_->pauseBackgroundMusic();
    audio_->playBackgroundMusic("music.wav");  // a fresh start is not left paused
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());

    audio_->stopBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic();  // stopped music stays stopped
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

// A plain TEST, because the AudioSdl fixture insists on an open device. The calls after the failed
// opening must all do nothing, including the stop of an id that was never given out. The driver is
// set back at the end for the tests that follow.
TEST(AudioSdlSilent, WithoutADeviceItLogsOnceAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    testing::internal::CaptureStderr();
    auto audio = std::make_unique<SdlAudioEngine>();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio->isOpen());
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
    EXPECT_EQ(audio->playEffect("tone.wav"), 0u);
    audio->stopEffect(1);
    audio->stopAllEffects();
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->playBackgroundMusic("music.wav");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();
    audio.reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// On a machine without the device the game asks for, ALSA's own complaints stay out of
// the terminal: the one line is the game's.
TEST(AudioSdlSilent, AnAlsaDeviceThatIsNotThereGivesTheGamesOneLineOnly) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    // SDL's ALSA driver takes the device name from AUDIODEV, so this makes the opening fail even
    // on a machine that has sound.
    setenv("AUDIODEV", "cone_kitchen_no_such_device", 1);
    testing::internal::CaptureStderr();
    auto audio = std::make_unique<SdlAudioEngine>();
    const std::string log = testing::internal::GetCapturedStderr();
    audio.reset();
    unsetenv("AUDIODEV");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
    // With a start position of 0, rfind can match only at the very beginning, so the line must
    // begin with this text. It also rules out an empty log.
    EXPECT_EQ(log.rfind("audio: no sound", 0), 0u) << log;
}

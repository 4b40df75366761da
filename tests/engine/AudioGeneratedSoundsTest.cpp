// Every sound the game names, decoded the way the game plays it (SDL_mixer, on the dummy
// driver): it must decode, keep its peak at or under -3 dBFS, start and end in near silence,
// and last as long as its use allows. A loop must decode to exactly its cycle: the encoder
// writes no gapless header, so a frame too many or too few would put a pause or a cut at
// the loop point.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct SoundCase {
    const char* name;
    int loopFrames;  // a loop's length in 1152-sample MP3 frames; 0 for a one-shot effect
};

const SoundCase kSounds[] = {
    {"chidongxi", 46},       {"click_btn", 0},   {"daodongxi", 46}, {"daomianfen", 50},
    {"daoshui", 57},         {"daoyan", 0},      {"daoyeti", 57},   {"doudou", 0},
    {"gaoxing", 0},          {"hecai", 0},       {"jiaoban", 39},   {"jibingjilin", 0},
    {"jidanpo", 0},          {"lingling", 0},    {"qiaojidan", 0},  {"qie", 0},
    {"shengqi", 0},          {"shizhong", 39},   {"shua", 0},       {"tuozhuai_start", 0},
    {"tuozhuai_success", 0}, {"xiangji", 0},     {"xiao", 0},       {"yaozhi", 0},
    {"bg", 1225},
};

void PrintTo(const SoundCase& sound, std::ostream* os) { *os << sound.name; }

constexpr int kRate = 44100;
constexpr int kMp3Frame = 1152;
constexpr double kMaxPeak = 0.708;  // -3 dBFS
constexpr double kMaxEdge = 0.1;    // -20 dBFS
constexpr int kEdgeFrames = kRate * 3 / 1000;

class GeneratedSounds : public testing::TestWithParam<SoundCase> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Mono 16-bit at the rate the sounds are made in, so no resampling blurs the check.
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

}  // namespace

TEST_P(GeneratedSounds, DecodesQuietAtTheEdgesAndWithinItsLength) {
    const SoundCase& sound = GetParam();
    const char* assets = std::getenv("CONE_ASSETS");
    ASSERT_NE(assets, nullptr) << "CONE_ASSETS must name the built asset folder";
    const fs::path file = fs::path(assets) / "sound" / (std::string(sound.name) + ".mp3");
    ASSERT_TRUE(fs::exists(file)) << file << " is missing: build the assets target";

    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    ASSERT_EQ(rate, kRate);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 1);

    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    std::vector<float> samples(chunk->alen / 2);
    const auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    std::transform(pcm, pcm + samples.size(), samples.begin(), [](std::int16_t s) { return s / 32768.0f; });
    Mix_FreeChunk(chunk);

    const double seconds = static_cast<double>(samples.size()) / kRate;
    if (sound.loopFrames > 0) {
        EXPECT_EQ(samples.size(), static_cast<size_t>(sound.loopFrames) * kMp3Frame);
    } else {
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 1.5);
    }
    if (std::string(sound.name) == "bg") {
        EXPECT_GE(seconds, 20.0);
        EXPECT_LE(seconds, 40.0);
    }
    ASSERT_GT(samples.size(), static_cast<size_t>(2 * kEdgeFrames));

    auto peakOf = [](auto first, auto last) {
        float peak = 0.0f;
        for (auto it = first; it != last; ++it) peak = std::max(peak, std::abs(*it));
        return peak;
    };
    EXPECT_LE(peakOf(samples.begin(), samples.end()), kMaxPeak);
    EXPECT_LE(peakOf(samples.begin(), samples.begin() + kEdgeFrames), kMaxEdge) << "start";
    EXPECT_LE(peakOf(samples.end() - kEdgeFrames, samples.end()), kMaxEdge) << "end";
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedSounds, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

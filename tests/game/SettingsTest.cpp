// The parents' settings across runs of the game: a run with the real host reads and keeps
// them in $XDG_CONFIG_HOME/cone-kitchen/settings.json, a run with the recording host
// touches no file, --mute leaves the kept switches alone, and a folder that cannot be
// written leaves the game playing with one line saying so.
#include "game/frame/TovoSettings.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/scene/Label.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoSoundManager.h"
#include "game/menus/ParentsPanelView.h"
#include "tests/support/GameFixture.h"

namespace fs = std::filesystem;

namespace {

// Starts the game several times within one test to follow the parents' settings from run to run
// through their file. SettingsTest gives each test a temporary folder, and ScopedEnv points
// XDG_CONFIG_HOME at it before the first start and puts the old value back afterwards. A further
// start ends the running session and clears the game's state, so a choice that is still there must
// have come from the file.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The text is copied because setenv may overwrite what getenv points to. An empty optional
        // means the variable was not set, which differs from set to nothing.
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    // A copy would put the old value back a second time, at the wrong moment.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// Gives the bytes as they are, for comparing a file before and after a run. A file that cannot be
// opened reads as an empty string.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SettingsTest : public CleanGameTest {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so it needs a writable string. No session
        // starts here, since each test first picks its folder and host.
        std::string pattern = (fs::temp_directory_path() / "cone-settings-game-XXXXXX").string();
        config_ = mkdtemp(pattern.data());
    }
    void TearDown() override {
        // The session ends first, while its folder still exists. The test's own ScopedEnv is
        // already gone by now.
        session_.reset();
        CleanGameTest::TearDown();
        fs::remove_all(config_);
    }
    // A run of the game: the real host (as `--host desktop`) or the recording one.
    void start(bool realHost, bool mute = false) {
        // On a second call the old session must be gone before the state is reset, or the new run
        // would start on leftovers of the old one.
        if (session_) {
            session_.reset();
            resetGameState();
        }
        SessionConfig config;
        config.assetRoot = std::getenv("CONE_ASSETS");
        config.headless = true;
        config.launch = false;
        config.desktopHost = realHost;
        config.mute = mute;
        session_ = std::make_unique<GameSession>();
        std::string error;
        ASSERT_TRUE(session_->start(config, &error)) << error;
    }
    fs::path file() const { return config_ / "cone-kitchen" / "settings.json"; }
    void writeFile(const std::string& text) {
        fs::create_directories(file().parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next start reads it.
        std::ofstream(file()) << text;
    }
    static TovoSoundManager* sound() { return TovoSoundManager::getInstance(); }
    static TovoSettings* settings() { return TovoSettings::getInstance(); }

    fs::path config_;
    // Until a test names its own folder the variable points nowhere, which keeps the settings of
    // whoever runs the tests out of play. Declared before session_, it is restored after the
    // session has been destroyed.
    ScopedEnv xdg_{"XDG_CONFIG_HOME", "/nonexistent-until-set-up"};
    std::unique_ptr<GameSession> session_;
};

// Four runs in a row, each checked against the choices made in the runs before it.
TEST_F(SettingsTest, TheRealHostsRunKeepsEveryChoiceForTheNextRun) {
    ScopedEnv here("XDG_CONFIG_HOME", config_.string());
    start(true);
    EXPECT_FALSE(fs::exists(file())) << "nothing is written before a choice is made";
    EXPECT_TRUE(sound()->getIsMusicOn() && sound()->getIsEffectsOn() && settings()->getShowOtherGames());
    settings()->setEffectsOn(false);
    settings()->setShowOtherGames(false);
    EXPECT_EQ(settings()->where(), file().string());

    start(true);
    EXPECT_TRUE(sound()->getIsMusicOn());
    EXPECT_FALSE(sound()->getIsEffectsOn());
    EXPECT_FALSE(settings()->getShowOtherGames());
    sound()->onPlayEffect("qie.mp3");
    EXPECT_EQ(session_->recordingAudio()->startCount("qie.mp3"), 0) << "the kept switch holds in the new run";

    TovoButtonLayer::getInstance()->onMusicOff(nullptr);  // the HUD's one switch is kept too
    start(true);
    EXPECT_FALSE(sound()->getIsMusicOn());
    EXPECT_FALSE(sound()->getIsEffectsOn());
    // One press turns both kinds of sound on, although the effects had been switched off on their
    // own, and leaves the other games' switch off.
    TovoButtonLayer::getInstance()->onMusicOn(nullptr);
    start(true);
    EXPECT_TRUE(sound()->getIsMusicOn() && sound()->getIsEffectsOn());
    EXPECT_FALSE(settings()->getShowOtherGames());
}

TEST_F(SettingsTest, TheRecordingHostsRunNeitherReadsNorWritesTheUsersSettings) {
    ScopedEnv here("XDG_CONFIG_HOME", config_.string());
    // All three are off in the file while the defaults are on, so reading it by mistake would
    // show.
    writeFile(R"({"music": "off", "effects": "off", "show_other_games": "off"})");
    const std::string before = readFile(file());
    start(false);
    EXPECT_TRUE(sound()->getIsMusicOn() && sound()->getIsEffectsOn() && settings()->getShowOtherGames());
    settings()->setMusicOn(false);
    TovoButtonLayer::getInstance()->onMusicOn(nullptr);
    EXPECT_EQ(readFile(file()), before);
    // A single entry in the folder means no second file was left beside the settings either.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsTest, MuteSilencesTheRunAndLeavesTheFileAlone) {
    ScopedEnv here("XDG_CONFIG_HOME", config_.string());
    writeFile(R"({"effects": "on", "music": "on", "show_other_games": "on"})");
    const std::string before = readFile(file());
    start(true, true);
    EXPECT_FALSE(sound()->getIsSoundOn());
    EXPECT_EQ(readFile(file()), before);

    // This choice writes the file during a muted run; the next run finding sound on shows that the
    // mute was not written with it.
    settings()->setShowOtherGames(false);  // another choice is kept, the sound as it was kept
    start(true);
    EXPECT_TRUE(sound()->getIsMusicOn() && sound()->getIsEffectsOn());
    EXPECT_FALSE(settings()->getShowOtherGames());
}

TEST_F(SettingsTest, ADamagedFileIsToldOnceAndTheGameStartsFromTheDefaults) {
    ScopedEnv here("XDG_CONFIG_HOME", config_.string());
    // JSON cut off in the middle of a value, as a broken write could leave it.
    writeFile(R"({"music": "of)");
    testing::internal::CaptureStderr();
    start(true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("is damaged (not JSON)"), std::string::npos) << log;
    EXPECT_TRUE(sound()->getIsMusicOn() && sound()->getIsEffectsOn());
    EXPECT_TRUE(fs::exists(file().string() + ".damaged"));
    settings()->setMusicOn(false);
    start(true);
    EXPECT_FALSE(sound()->getIsMusicOn()) << "a fresh file replaces the damaged one";
}

TEST_F(SettingsTest, AFolderThatCannotBeWrittenLeavesTheGamePlayingAndSaysSoOnce) {
    // A plain file stands where a folder is needed, so making one beneath it fails even for a user
    // whom folder permissions do not stop.
    std::ofstream(config_ / "blocked") << "a file where the settings folder should be";
    ScopedEnv here("XDG_CONFIG_HOME", (config_ / "blocked").string());
    start(true);
    // Capturing begins after the start, so the one line counted below belongs to the three choices
    // that fail to be kept.
    testing::internal::CaptureStderr();
    settings()->setEffectsOn(false);
    settings()->setShowOtherGames(false);
    TovoButtonLayer::getInstance()->onMusicOff(nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("settings: not kept (cannot make the folder"), std::string::npos) << log;
    EXPECT_FALSE(settings()->getNotKeptReason().empty());
    EXPECT_FALSE(sound()->getIsSoundOn()) << "the choices hold for the run";
    EXPECT_FALSE(settings()->getShowOtherGames());

    ASSERT_TRUE(ParentsPanelView::open(nullptr));
    auto* panel = dynamic_cast<ParentsPanelView*>(
        engine::Director::getInstance()->getRunningScene()->getChildByName(ParentsPanelView::kName));
    ASSERT_NE(panel, nullptr);
    const std::string line = static_cast<engine::Label*>(panel->getUINode()->getChildByName("where"))->getString();
    // rfind from position 0 can only match at the very start, so 0 means the line begins with this
    // text.
    EXPECT_EQ(line.rfind("Settings are not kept: cannot make the folder", 0), 0u) << line;
}

}  // namespace

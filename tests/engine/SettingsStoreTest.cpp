// The settings file on a real disk: what is written reads back, a missing file is the
// defaults, a damaged one is logged once and put aside, and a folder that cannot be made
// leaves the old file as it was.
#include "engine/io/SettingsStore.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using engine::FileSettingsStore;
using engine::SettingsMap;

namespace {

// A folder of its own for each test, deleted with all its contents when the test ends, whether it
// passed or failed.
struct TempFolder {
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "cone-settings-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so it needs the string's own
        // writable buffer and not a literal.
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no particular order, so they are sorted to make the
    // comparison stable.
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // The folder must be declared before the file path, because members are initialised in order
    // and the path is built from it. The subfolder is not created here, so saving has to make it.
    TempFolder home;
    fs::path file = home.path / "cone-kitchen" / "settings.json";
};

TEST_F(SettingsStoreTest, WhatIsSavedReadsBackAndNoTemporaryFileIsLeft) {
    // The quotes in a key and the line break in a value check that JSON escaping survives the way
    // out and back.
    const SettingsMap values = {{"music", "off"}, {"effects", "on"}, {"odd \"key\"", "a\nb"}};
    std::string error;
    ASSERT_TRUE(FileSettingsStore(file).save(values, &error)) << error;
    // Each step uses a new store object, so the values have to come from the disk and not from
    // memory.
    EXPECT_EQ(FileSettingsStore(file).load(), values);
    EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"settings.json"});
    // Saving writes the whole map and does not merge: after this, "effects" and the odd key are
    // gone.
    ASSERT_TRUE(FileSettingsStore(file).save({{"music", "on"}}, &error)) << error;
    EXPECT_EQ(FileSettingsStore(file).load(), (SettingsMap{{"music", "on"}})) << "the new file replaces the old one";
    EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsStoreTest, AMissingFileIsNothingKeptAndNothingIsWrittenByReading) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(FileSettingsStore(file).load().empty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The folder must not exist either, so reading may not prepare the place for a later save.
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST_F(SettingsStoreTest, ValuesTypedByHandAreReadAsTheirText) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << R"({"music": false, "effects": "on", "volume": 3, "list": [1], "nothing": null})";
    // Booleans and numbers come back as their JSON text, false as "false" and 3 as "3". A list or
    // a null has no such text, so its key is left out while the rest of the file still counts.
    EXPECT_EQ(FileSettingsStore(file).load(), (SettingsMap{{"music", "false"}, {"effects", "on"}, {"volume", "3"}}));
}

struct DamagedCase {
    const char* name;
    std::string text;
    // The start of the reason expected in the log, right after "is damaged (".
    const char* fault;
};

class DamagedSettings : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSettings, IsLoggedOnceKeptAsideAndReadAsTheDefaults) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << GetParam().text;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(FileSettingsStore(file).load().empty());
    EXPECT_TRUE(FileSettingsStore(file).load().empty());  // the second start finds no file
    const std::string log = testing::internal::GetCapturedStderr();
    // Counting line breaks over both loads shows that the first one logs a single line and the
    // second one stays silent.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(file.string() + " is damaged (" + GetParam().fault), std::string::npos) << log;
    EXPECT_NE(log.find("kept aside as " + file.string() + ".damaged"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(file));
    // The file put aside must hold the same bytes as before, so a damaged file can still be looked
    // at or repaired by hand.
    EXPECT_EQ(readFile(file.string() + ".damaged"), GetParam().text);
}

// The binary row gives its length, 6, because a plain literal would end at the first zero byte.
// The large row is well-formed JSON of a little over 70 KiB, so the size limit is the one thing
// that can turn it down.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSettings,
    ::testing::Values(DamagedCase{"cut_short", R"({"music": "o)", "not JSON"},
                      DamagedCase{"empty", "", "not JSON"},
                      DamagedCase{"binary", std::string("\x89PNG\0\0", 6), "not JSON"},
                      DamagedCase{"an_array", R"(["music", "off"])", "not a JSON object"},
                      DamagedCase{"too_large", "{\"a\": \"" + std::string(70 * 1024, 'x') + "\"}", "larger than 64 KiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeIsAnErrorAndTheOldFileStays) {
    // A file where the game's folder should be: not even root can make the folder.
    const fs::path blocked = home.path / "blocked" / "settings.json";
    std::ofstream(home.path / "blocked") << "a file, not a folder";
    std::string error;
    EXPECT_FALSE(FileSettingsStore(blocked).save({{"music", "off"}}, &error));
    EXPECT_NE(error.find("cannot make the folder"), std::string::npos) << error;
    // The failed save must leave what blocks the path untouched and not clear it out of the way.
    EXPECT_EQ(readFile(home.path / "blocked"), "a file, not a folder");

    // A folder in the settings file's place: the new file is written and cannot replace it.
    fs::create_directories(file);
    EXPECT_FALSE(FileSettingsStore(file).save({{"music", "off"}}, &error));
    // The same string is used for both failures, so finding the second message shows that it was
    // set anew.
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"settings.json"}) << "no temporary file is left";
}

TEST(SettingsStorePath, FollowsXdgConfigHomeAndFallsBackToTheHomeConfigFolder) {
    const char* oldConfig = getenv("XDG_CONFIG_HOME");
    const char* oldHome = getenv("HOME");
    // The values are copied before the first setenv, because changing the environment may
    // invalidate the pointers getenv returned. The pointers themselves are later compared with
    // null, to tell an unset variable from an empty one.
    const std::string keptConfig = oldConfig ? oldConfig : "";
    const std::string keptHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/parent", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
    EXPECT_EQ(FileSettingsStore::defaultPath(), fs::path("/tmp/conf/cone-kitchen/settings.json"));
    setenv("XDG_CONFIG_HOME", "relative/conf", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(FileSettingsStore::defaultPath(), fs::path("/home/parent/.config/cone-kitchen/settings.json"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(FileSettingsStore::defaultPath(), fs::path("/home/parent/.config/cone-kitchen/settings.json"));
    // No else is needed here: the variable was unset above, which is already right if it was unset
    // at the start. HOME was overwritten, so it needs both branches.
    if (oldConfig) setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
    if (oldHome) setenv("HOME", keptHome.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace

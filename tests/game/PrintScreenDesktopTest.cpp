// The screenshot dialog with the real desktop host: pictures land in a gallery under a
// temporary home, e-mail goes to xdg-email (recorded here, never started), and what cannot
// be done is one log line.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Image.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/menus/PrintScreenView.h"
#include "game/menus/TovoPrintScreenManager.h"
#include "host/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/Launcher.h"
#include "host/desktop/UserFolders.h"
#include "tests/game/GameFixture.h"

namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for the test's length.
class ScopedEnv {
public:
    // The old value is copied before the change, because the pointer from getenv() may not survive
    // a setenv(). An empty optional removes the variable, which is not the same as setting it to
    // an empty text.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind empty.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back a second time, perhaps in the middle of another test.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

struct TempFolder {
    TempFolder() {
        // mkdtemp() writes the real name over the six X's, so it needs a string of its own that it
        // may change.
        std::string pattern = (fs::temp_directory_path() / "cone-desktop-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    // Takes the folder away with whatever the test has put in it.
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

// A folder that was never made gives an empty list, the same as one with nothing in it. The paths
// are sorted because a directory is read in no fixed order.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Empty lines are dropped, so the number of lines is the number of messages when a test asks for
// exactly one.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The desktop host's clock stands still at this moment. Two saves in one test therefore happen at
// the same time and must still end up as two files.
constexpr std::time_t kFixedMoment = 1714564800;

// The game under a temporary home with nothing but $HOME set, so the gallery is
// ~/Pictures/Cone Kitchen and the working files are under ~/.cache.
class PrintScreenDesktopTest : public GameFixture {
protected:
    // The variables are set here so that they hold before SetUp() installs the desktop host. The
    // folder is declared ahead of them, so it exists when HOME is set and is deleted after the old
    // values are back.
    PrintScreenDesktopTest()
        : home_("HOME", home.path.string()),
          pictures_("XDG_PICTURES_DIR", std::nullopt),
          cache_("XDG_CACHE_HOME", std::nullopt),
          config_("XDG_CONFIG_HOME", std::nullopt) {}

    void SetUp() override {
        GameFixture::SetUp();
        // Cleared first, so that nothing reaches for the recording host once another has taken its
        // place.
        recordingHost = nullptr;  // replaced by the desktop host below
        TovoPrintScreenManager::getInstance()->reset();
        // Stands in for starting a program: it notes the argument list and reports success, so the
        // host goes on as if the program were running.
        useDesktopHost([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
        tickSeconds(0.5);
    }
    void TearDown() override {
        // Dialogs a test has left open go before the base class takes the game down.
        TovoUiLayer::getInstance()->removeAllChildren();
        TovoPrintScreenManager::getInstance()->reset();
        GameFixture::TearDown();
    }

    // Installs a new desktop host over the one in place, so a test can call it again with another
    // launcher, as the one for the missing xdg-email does.
    void useDesktopHost(host::Launcher launcher) {
        host::installHost(std::make_unique<host::DesktopHost>(std::getenv("CONE_ASSETS"), std::move(launcher),
                                                              [] { return kFixedMoment; }));
    }
    // Calls the save button's handler directly and then looks for the dialog among the UI layer's
    // children. If there were several it would return the last, and it returns null if none has
    // opened.
    PrintScreenView* openDialog() {
        TovoButtonLayer::getInstance()->onSave(nullptr);
        PrintScreenView* found = nullptr;
        for (const auto& child : TovoUiLayer::getInstance()->getChildren())
            if (auto* dialog = dynamic_cast<PrintScreenView*>(child.get())) found = dialog;
        return found;
    }
    void tapButton(PrintScreenView* dialog, const char* name) {
        engine::Node* button = dialog->getUINode()->getChildByName(name);
        // The bounding box is in the parent's coordinates, so it is the parent's transform that
        // takes it to the world, where the tap is made. The button must exist under the given
        // name.
        const engine::Rect box = button->getParent()->getNodeToWorldTransform().applyToRect(button->getBoundingBox());
        tap({box.getMidX(), box.getMidY()});
    }
    fs::path gallery() const { return home.path / "Pictures" / "Cone Kitchen"; }
    fs::path workingFolder() const { return home.path / ".cache" / "cone-kitchen"; }

    TempFolder home;
    std::vector<std::vector<std::string>> launched;

private:
    ScopedEnv home_;
    ScopedEnv pictures_;
    ScopedEnv cache_;
    ScopedEnv config_;
};

// The dialog is closed and opened again between the saves. With the clock standing still, a name
// made from the time alone would let the second picture replace the first, and the count of 2
// would fail.
TEST_F(PrintScreenDesktopTest, TwoSavesGiveTwoPicturesOfTheWindowsSizeInTheGallery) {
    PrintScreenView* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    tapButton(dialog, "photo");
    tickSeconds(0.5);
    tapButton(dialog, "close");
    dialog = openDialog();
    tapButton(dialog, "photo");
    tickSeconds(0.5);

    const std::vector<fs::path> saved = filesIn(gallery());
    ASSERT_EQ(saved.size(), 2u);
    for (const fs::path& picture : saved) {
        EXPECT_EQ(picture.extension(), ".png");
        std::string error;
        const auto image = engine::Image::decodeFile(picture.string(), &error);
        ASSERT_TRUE(image) << picture << ": " << error;
        EXPECT_EQ(image->getWidth(), 1024);
        EXPECT_EQ(image->getHeight(), 680);
    }
    // Saving a picture must not start a program.
    EXPECT_TRUE(launched.empty());
}

// Goes through the same two saves but looks at the files in the cache folder, where a capture must
// not write over the one before.
TEST_F(PrintScreenDesktopTest, WorkingPicturesAreFreshPrivateFilesInTheUsersCache) {
    PrintScreenView* dialog = openDialog();
    tapButton(dialog, "photo");
    tickSeconds(0.5);
    tapButton(dialog, "close");
    dialog = openDialog();
    tapButton(dialog, "photo");
    tickSeconds(0.5);

    const std::vector<fs::path> working = filesIn(workingFolder());
    ASSERT_EQ(working.size(), 2u) << "one working file per capture";
    for (const fs::path& file : working) {
        const fs::perms perms = fs::status(file).permissions();
        // Masks out everything but the rights of the group and of others, of which none may be
        // left: mode 600 passes, while 640 fails on the group's right to read.
        EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << file;
        EXPECT_GT(fs::file_size(file), 0u) << file;
    }
}

// The command is a list of three arguments with the path as one of its own, so spaces in the path
// need no quoting. The file named there is decoded to show that it is a whole picture.
TEST_F(PrintScreenDesktopTest, EmailStartsXdgEmailWithTheWrittenPicture) {
    PrintScreenView* dialog = openDialog();
    tapButton(dialog, "email");
    tickSeconds(0.5);
    ASSERT_EQ(launched.size(), 1u);
    ASSERT_EQ(launched[0].size(), 3u);
    EXPECT_EQ(launched[0][0], "xdg-email");
    EXPECT_EQ(launched[0][1], "--attach");
    const fs::path attached = launched[0][2];
    EXPECT_EQ(attached.parent_path(), workingFolder());
    EXPECT_TRUE(engine::Image::decodeFile(attached.string())) << "the picture is written before the mail starts";
    EXPECT_TRUE(filesIn(gallery()).empty()) << "mailing does not save into the gallery";
}

TEST_F(PrintScreenDesktopTest, AGalleryThatCannotBeMadeIsOneLogLineAndTheGameGoesOn) {
    // A file where the pictures folder should be: the gallery folder cannot be made.
    std::ofstream(home.path / "Pictures") << "not a folder";
    PrintScreenView* dialog = openDialog();
    // Capturing starts after the dialog has opened, so the one line expected can come only from
    // the tap and what follows it.
    testing::internal::CaptureStderr();
    tapButton(dialog, "photo");
    tickSeconds(0.5);
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("could not save the picture"), std::string::npos) << lines[0];
    // The file in the way must still be a file: making the gallery may not replace it.
    EXPECT_TRUE(fs::is_regular_file(home.path / "Pictures"));

    // The dialog still answers after the failure, and closing it leaves the UI layer empty.
    tapButton(dialog, "close");
    EXPECT_EQ(TovoUiLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(PrintScreenDesktopTest, AMissingXdgEmailIsOneLogLine) {
    TempFolder emptyPath;
    // PATH leads to an empty folder, so xdg-email cannot be found even on a machine that has it.
    // The real launcher is used here, because the recording one reports success for whatever it is
    // given.
    ScopedEnv path("PATH", emptyPath.path.string());
    useDesktopHost(host::launchDetached);
    PrintScreenView* dialog = openDialog();
    testing::internal::CaptureStderr();
    tapButton(dialog, "email");
    tickSeconds(0.5);
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("xdg-email"), std::string::npos) << lines[0];
}

// Needs no game, just the folder functions with the four variables unset.
TEST(PrintScreenUserFolders, WithoutHomeTheFoldersComeFromThePasswordDatabase) {
    ScopedEnv home("HOME", std::nullopt);
    ScopedEnv pictures("XDG_PICTURES_DIR", std::nullopt);
    ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    // The folder is copied out of the password entry at once, since that entry lives in storage
    // which a later lookup may overwrite, and the calls below may make one.
    const fs::path dir = me->pw_dir;
    EXPECT_EQ(host::cacheFolder(), dir / ".cache" / "cone-kitchen");
    EXPECT_EQ(host::galleryFolder(), dir / "Pictures" / "Cone Kitchen");
}

}  // namespace

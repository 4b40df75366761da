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
#include <thread>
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
#include "engine/scene/Label.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/GameFixture.h"
#include "tests/game/ParentsGateSupport.h"

namespace fs = std::filesystem;

namespace {

// Sets or unsets an environment variable for the test's length.
class ScopedEnv {
public:
    // The old value is copied into a string before the variable changes, because the pointer from
    // getenv may not outlive the setenv.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Tells a variable that was unset from one that was empty and restores either. Scopes on the
    // same variable nest, as later ones are destroyed first.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Two copies would both restore the variable, the second perhaps after somebody else had
    // changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must live as long as the object; the string literals
    // used here do.
    const char* name_;
    std::optional<std::string> old_;
};

struct TempFolder {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and returns that
    // same buffer, which path copies before the local string goes.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "cone-desktop-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

// A folder that does not exist gives an empty list, so a test can ask about one that was not
// created. Sorted, because directory iteration has no fixed order.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Empty lines are dropped, so the size of the result is the number of messages logged.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The desktop host's clock stands still at this moment. Two pictures saved in one test thus carry
// the same time and must still get different names.
constexpr std::time_t kFixedMoment = 1714564800;

// The game under a temporary home with nothing but $HOME set, so the gallery is
// ~/Pictures/Cone Kitchen and the working files are under ~/.cache.
class PrintScreenDesktopTest : public GameFixture {
protected:
    // The environment is changed during construction, before SetUp installs the host that is to
    // find its folders there.
    PrintScreenDesktopTest()
        : home_("HOME", home.path.string()),
          pictures_("XDG_PICTURES_DIR", std::nullopt),
          cache_("XDG_CACHE_HOME", std::nullopt),
          config_("XDG_CONFIG_HOME", std::nullopt) {}

    void SetUp() override {
        GameFixture::SetUp();
        recordingHost = nullptr;  // replaced by the desktop host below
        // The manager is a singleton, so what an earlier test left in it would otherwise carry
        // over into this one.
        TovoPrintScreenManager::getInstance()->reset();
        // Pretends that every program started and keeps its arguments. The ending callback is
        // dropped, so these launches never report a result.
        useDesktopHost([this](const std::vector<std::string>& argv, host::LaunchEnded) {
            launched.push_back(argv);
            return true;
        });
        TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
        tickSeconds(0.5);
    }

    // Installs a fresh host in place of the current one. Tests call it again after SetUp when they
    // need a different launcher.
    void useDesktopHost(host::Launcher launcher) {
        host::installHost(std::make_unique<host::DesktopHost>(std::getenv("CONE_ASSETS"), std::move(launcher),
                                                              [] { return kFixedMoment; }));
    }
    PrintScreenView* openDialog() {
        TovoButtonLayer::getInstance()->onSave(nullptr);
        PrintScreenView* found = nullptr;
        for (const auto& child : TovoUiLayer::getInstance()->getChildren())
            if (auto* dialog = dynamic_cast<PrintScreenView*>(child.get())) found = dialog;
        return found;
    }
    void tapButton(PrintScreenView* dialog, const char* name) {
        engine::Node* button = dialog->getUINode()->getChildByName(name);
        // The bounding box is in the parent's coordinates, so it is the parent's transform, not
        // the button's, that carries it to the screen.
        const engine::Rect box = button->getParent()->getNodeToWorldTransform().applyToRect(button->getBoundingBox());
        tap({box.getMidX(), box.getMidY()});
    }
    std::string noticeOf(PrintScreenView* dialog) {
        auto* line = dynamic_cast<engine::Label*>(dialog->getUINode()->getChildByName("notice"));
        // The fallback text equals no expected notice, so a missing label fails even the tests
        // that expect an empty line.
        return line ? line->getString() : "(no notice line)";
    }
    bool tickShown(PrintScreenView* dialog) { return dialog->getUINode()->getChildByName("tick")->isVisible(); }
    fs::path gallery() const { return home.path / "Pictures" / "Cone Kitchen"; }
    fs::path workingFolder() const { return home.path / ".cache" / "cone-kitchen"; }

    // Must stay declared above the ScopedEnv members: home_ is initialised from its path. On the
    // way out the order is reversed, so the variables are put back before the folder is deleted.
    TempFolder home;
    std::vector<std::vector<std::string>> launched;

private:
    ScopedEnv home_;
    ScopedEnv pictures_;
    ScopedEnv cache_;
    ScopedEnv config_;
};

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
        // 1024 x 680 is the default window size that the options test also expects.
        EXPECT_EQ(image->getWidth(), 1024);
        EXPECT_EQ(image->getHeight(), 680);
    }
    EXPECT_TRUE(launched.empty());
}

TEST_F(PrintScreenDesktopTest, WorkingPicturesAreFreshPrivateFilesInTheUsersCacheThatDoNotPileUp) {
    PrintScreenView* dialog = openDialog();
    tapButton(dialog, "photo");
    tickSeconds(0.5);
    // Listed before the second capture, as by the end of the test this file is gone and only its
    // name can be compared.
    const std::vector<fs::path> first = filesIn(workingFolder());
    tapButton(dialog, "close");
    dialog = openDialog();
    tapButton(dialog, "photo");
    tickSeconds(0.5);

    const std::vector<fs::path> working = filesIn(workingFolder());
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(working.size(), 1u) << "the second capture's file replaces the first's";
    // A different name shows that the second capture made a new file and did not write over the
    // first.
    EXPECT_NE(working[0], first[0]);
    const fs::perms perms = fs::status(working[0]).permissions();
    // Masks out everything but the group and other bits: mode 0600 leaves nothing and passes,
    // while 0644 leaves the two read bits and fails.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << working[0];
    EXPECT_GT(fs::file_size(working[0]), 0u) << working[0];
    // Installing null takes the desktop host away while the fixture is still alive, so its
    // clean-up can be seen.
    host::installHost(nullptr);
    EXPECT_TRUE(filesIn(workingFolder()).empty()) << "the host removes its working file when it goes";
}

TEST_F(PrintScreenDesktopTest, ASavedPhotoFlashesClicksAndShowsATickAndALine) {
    PrintScreenView* dialog = openDialog();
    EXPECT_EQ(noticeOf(dialog), "");
    EXPECT_FALSE(tickShown(dialog));
    tapButton(dialog, "photo");
    tickSeconds(0.5);
    EXPECT_EQ(noticeOf(dialog), TovoPrintScreenManager::kSavedText);
    EXPECT_TRUE(tickShown(dialog));
    EXPECT_EQ(audio->startCount("xiangji.mp3"), 2) << "the dialog's click, then the saved photo's";
    EXPECT_NE(dialog->getUINode()->getChildByName("png")->getChildByName("flash"), nullptr);
    // Half a second has already passed, so waiting the full tick time again is certain to go
    // beyond its end.
    tickSeconds(PrintScreenView::kTickSeconds);
    EXPECT_FALSE(tickShown(dialog)) << "the tick is there for a moment";
    EXPECT_EQ(dialog->getUINode()->getChildByName("png")->getChildByName("flash"), nullptr);
    EXPECT_EQ(noticeOf(dialog), TovoPrintScreenManager::kSavedText) << "the line stays";
}

// The picture used to be written short (64 KiB of 114 KiB, cut inside an IDAT chunk), with
// no error, then copied into the gallery and mailed; the half file stayed in ~/.cache.
TEST_F(PrintScreenDesktopTest, WithTheCacheOnAFullDiskNoHalfPictureIsKeptOrHandedOnAndTheDialogSaysSo) {
    SmallDisk disk(64 * 1024);
    ASSERT_TRUE(disk.ready());
    // Overrides the unset value from the fixture for this test. Declared after the disk, so the
    // variable is restored before the disk goes away.
    ScopedEnv cache("XDG_CACHE_HOME", disk.path().string());
    PrintScreenView* dialog = openDialog();
    // Capturing starts after the dialog is open, so only what the two buttons log is counted.
    testing::internal::CaptureStderr();
    tapButton(dialog, "photo");
    // Both uses of the picture are tried on purpose: neither may hand it on, and together they may
    // log the failure only once.
    tapButton(dialog, "email");
    ASSERT_TRUE(passParentsGate());
    tickSeconds(0.5);
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("the picture was not made"), std::string::npos) << lines[0];
    EXPECT_TRUE(filesIn(disk.path() / "cone-kitchen").empty()) << "no half picture is left";
    EXPECT_TRUE(filesIn(gallery()).empty());
    EXPECT_TRUE(launched.empty()) << "the mail program gets no broken file";
    EXPECT_EQ(noticeOf(dialog), "The photo could not be made: the disk is full.");
    EXPECT_FALSE(tickShown(dialog));
    // Just the dialog's own click. A successful save plays it a second time, as the test of a
    // saved photo shows.
    EXPECT_EQ(audio->startCount("xiangji.mp3"), 1);
}

TEST_F(PrintScreenDesktopTest, WithTheGalleryOnAFullDiskNothingIsLeftThereAndTheDialogSaysSo) {
    PrintScreenView* dialog = openDialog();
    tapButton(dialog, "email");  // the working file is written before the disk is small
    ASSERT_TRUE(passParentsGate());
    tickSeconds(0.5);
    SmallDisk disk(32 * 1024);
    ASSERT_TRUE(disk.ready());
    // Only the gallery moves to the small disk; the working file is already complete in the cache,
    // so the copy is what fails.
    ScopedEnv pictures("XDG_PICTURES_DIR", disk.path().string());
    tapButton(dialog, "photo");
    tickSeconds(0.5);
    EXPECT_TRUE(filesIn(disk.path() / "Cone Kitchen").empty());
    EXPECT_EQ(noticeOf(dialog), "The photo was not saved: the disk is full.");
    EXPECT_FALSE(tickShown(dialog));
}

TEST_F(PrintScreenDesktopTest, AMailProgramThatFailsLaterIsToldInTheDialog) {
    // Keeps the ending callbacks, so the test decides when a mail program that started well comes
    // to its end.
    std::vector<host::LaunchEnded> endings;
    useDesktopHost([&endings](const std::vector<std::string>&, host::LaunchEnded ended) {
        endings.push_back(std::move(ended));
        return true;
    });
    PrintScreenView* dialog = openDialog();
    tapButton(dialog, "email");
    ASSERT_TRUE(passParentsGate());
    tickSeconds(0.5);
    // Starting went well as far as anyone can tell, so the dialog has nothing to say yet.
    EXPECT_EQ(noticeOf(dialog), "");
    ASSERT_EQ(endings.size(), 1u);
    std::thread([&endings] { endings[0](4); }).join();  // as the helper's own thread would
    // The ending arrived on another thread, and the notice is looked at only after the game has
    // run some frames.
    tickSeconds(0.1);
    EXPECT_EQ(noticeOf(dialog), "The e-mail program did not open.");
}

TEST_F(PrintScreenDesktopTest, EmailStartsXdgEmailWithTheWrittenPicture) {
    PrintScreenView* dialog = openDialog();
    tapButton(dialog, "email");
    ASSERT_TRUE(passParentsGate());
    tickSeconds(0.5);
    ASSERT_EQ(launched.size(), 1u);
    ASSERT_EQ(launched[0].size(), 3u);
    EXPECT_EQ(launched[0][0], "xdg-email");
    EXPECT_EQ(launched[0][1], "--attach");
    const fs::path attached = launched[0][2];
    EXPECT_EQ(attached.parent_path(), workingFolder());
    // Decoding the file, and not just finding it, shows that the picture was complete when the
    // launcher was called.
    EXPECT_TRUE(engine::Image::decodeFile(attached.string())) << "the picture is written before the mail starts";
    EXPECT_TRUE(filesIn(gallery()).empty()) << "mailing does not save into the gallery";
}

TEST_F(PrintScreenDesktopTest, AGalleryThatCannotBeMadeIsOneLogLineAndTheGameGoesOn) {
    // A file where the pictures folder should be: the gallery folder cannot be made.
    std::ofstream(home.path / "Pictures") << "not a folder";
    PrintScreenView* dialog = openDialog();
    testing::internal::CaptureStderr();
    tapButton(dialog, "photo");
    tickSeconds(0.5);
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("could not save the picture"), std::string::npos) << lines[0];
    // The file in the way is the user's own and must not be replaced by a folder.
    EXPECT_TRUE(fs::is_regular_file(home.path / "Pictures"));
    EXPECT_EQ(noticeOf(dialog), "The photo was not saved: the Pictures folder cannot be made.");

    tapButton(dialog, "close");
    // A failed save must not leave the dialog stuck: it still closes and the UI layer is empty
    // again.
    EXPECT_EQ(TovoUiLayer::getInstance()->getChildrenCount(), 0u);
}

TEST_F(PrintScreenDesktopTest, AMissingXdgEmailIsOneLogLineAndALineInTheDialog) {
    // An empty folder as the whole PATH makes the lookup fail even on a machine where xdg-email is
    // installed.
    TempFolder emptyPath;
    ScopedEnv path("PATH", emptyPath.path.string());
    // Uses the real launcher instead of the recording one, because the failure to start is what is
    // being tested.
    useDesktopHost([](const std::vector<std::string>& argv, host::LaunchEnded ended) {
        return host::launchDetached(argv, std::move(ended));
    });
    PrintScreenView* dialog = openDialog();
    testing::internal::CaptureStderr();
    tapButton(dialog, "email");
    ASSERT_TRUE(passParentsGate());
    tickSeconds(0.5);
    const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("xdg-email"), std::string::npos) << lines[0];
    EXPECT_EQ(noticeOf(dialog), "No e-mail program could be started.");
}

// A plain TEST, as the folder functions need no running game. All four variables are unset, since
// a value in any of them could decide a folder before the password database is asked.
TEST(PrintScreenUserFolders, WithoutHomeTheFoldersComeFromThePasswordDatabase) {
    ScopedEnv home("HOME", std::nullopt);
    ScopedEnv pictures("XDG_PICTURES_DIR", std::nullopt);
    ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    // Copied at once: getpwuid returns static storage that a later lookup, perhaps one inside the
    // functions below, may overwrite.
    const fs::path dir = me->pw_dir;
    EXPECT_EQ(host::cacheFolder(), dir / ".cache" / "cone-kitchen");
    EXPECT_EQ(host::galleryFolder(), dir / "Pictures" / "Cone Kitchen");
}

}  // namespace

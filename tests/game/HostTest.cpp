/*
 * Exercises the bridge between the game and its host: installing a host, the recording and desktop
 * hosts, and the desktop helpers for links, gallery names, user folders and helper programs. The
 * desktop host is built with a launcher that only records, a fixed clock and folders inside a temp
 * folder. A test calls a method by name and descriptor, as the game would, and then looks at the
 * recorded launches, the files on disk and the failures taken. A picture must be captured before
 * it can be saved or mailed. Environment variables and the list of failures are shared by the
 * whole process, so the helpers here put them back or empty them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "host/HostBridge.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/Gallery.h"
#include "host/desktop/Launcher.h"
#include "host/desktop/UserFolders.h"
#include "host/desktop/LinkPolicy.h"
#include "host/recording/RecordingHost.h"
#include "tests/support/SmallDisk.h"

namespace fs = std::filesystem;

namespace {

// A private folder for one test, removed afterwards.
struct TempFolder {
    // mkdtemp writes the unique letters over the six X in place, so it needs the writable buffer
    // of the string. The pointer it returns leads into that buffer; assigning it to path copies
    // the text before the string goes.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "cone-host-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    // Removes the folder with all its content, so whatever still uses files in it has to be
    // destroyed earlier.
    ~TempFolder() { fs::remove_all(path); }
    fs::path path;
};

// Sets an environment variable for the test's length.
class ScopedEnv {
public:
    // The old value is copied into a string because the pointer from getenv need not stay valid
    // once setenv changes the variable. The name is kept as a bare pointer and must outlive this
    // object; the tests pass literals.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // A variable that was unset is unset again and not left empty, which is a different state.
    // Nested uses of one name undo themselves in reverse order, as when a test points
    // XDG_PICTURES_DIR away from the folder the fixture chose.
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes fails
// instead of throwing.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out when the function returns. It creates no folders: the parent must exist.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder that does not exist counts as empty, so a test for nothing saved holds whether or not
// the gallery was created. The result is sorted because directory_iterator promises no order.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The bytes of a PNG as the host checks them: the signature, a header chunk, `marker` in a
// text chunk and the end chunk. `cut` bytes are left off the end, as a full disk would.
std::string pngBytes(const std::string& marker, std::size_t cut = 0) {
    auto chunk = [](const std::string& type, const std::string& data) {
        std::string c;
        // The length goes first as four bytes, highest byte first: 13 bytes of data give 0 0 0 13,
        // and 65536 give 0 1 0 0.
        for (int shift : {24, 16, 8, 0}) c += static_cast<char>((data.size() >> shift) & 0xff);
        return c + type + data + std::string(4, '\0');  // the CRC is not what is checked
    };
    // The length 13 is passed explicitly because the literal starts with a zero byte, at which the
    // plain string constructor would stop and leave the header empty.
    const std::string header("\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 13);
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("tEXt", marker) + chunk("IEND", "");
    // The cut must not be larger than the picture. The subtraction is unsigned and would wrap
    // round to a huge length, and substr would then return the whole picture uncut.
    return png.substr(0, png.size() - cut);
}

// Taking empties the list, so a second call returns just what was reported in between. A test that
// looks at a failure more than once has to keep the result.
std::vector<host::HostFailure> failuresSoFar() { return host::takeFailures(); }

// 2024-05-01 at noon, the same second for every save of a test.
constexpr std::time_t kFixedMoment = 1714564800;

// A desktop host that records what it would start, with its folders in a temp folder.
class DesktopHostTest : public ::testing::Test {
protected:
    // Both variables are set before the host is built, so already its constructor sees the temp
    // folders. This follows from the order in which the members are declared, not from the order
    // of this list.
    DesktopHostTest()
        : cache_("XDG_CACHE_HOME", (temp.path / "cache").string()),
          pictures_("XDG_PICTURES_DIR", (temp.path / "Pictures").string()),
          host(temp.path / "assets",
               [this](const std::vector<std::string>& argv, host::LaunchEnded ended) {
                   launched.push_back(argv);
                   // The callback is kept even when the start is reported as failed, so an index
                   // into endings counts attempts and not successful starts. A test plays the end
                   // of a program by calling its entry with an exit status.
                   endings.push_back(std::move(ended));
                   return helpersStart;
               },
               [] { return kFixedMoment; }) {
        // Failures outlive the test that caused them, so leftovers of an earlier test are dropped
        // before this one counts its own.
        host::takeFailures();
    }
    ~DesktopHostTest() override { host::takeFailures(); }

    // Finds the method and calls it, as the game does through the bridge. A missing method is
    // recorded with ADD_FAILURE, since the ASSERT macros cannot be used in a function that returns
    // a value; the caller goes on with an empty string.
    std::string call(const std::string& name, const std::string& descriptor, host::HostArgs args = {}) {
        const auto method = host.findStaticMethod(name, descriptor);
        if (!method) {
            ADD_FAILURE() << "no method " << name << descriptor;
            return {};
        }
        return (*method)(args);
    }
    // Spelled out by hand instead of asking host::galleryFolder, so a change of the folder's name
    // in the host shows up as a failing test.
    fs::path gallery() const { return temp.path / "Pictures" / "Cone Kitchen"; }
    fs::path workingFolder() const { return temp.path / "cache" / "cone-kitchen"; }
    // A capture as the game makes it: ask for the path, write the picture there.
    fs::path capture(const std::string& bytes) {
        // The host remembers the path it hands out here. Saving and mailing take no argument and
        // work on the last such path, so each capture replaces the one before as their subject.
        const fs::path path = call("getSDPictures", "()Ljava/lang/String;");
        writeFile(path, bytes);
        return path;
    }

    // Declared first, so it exists before the members that use its path and is destroyed last,
    // after the host has dealt with its own working files.
    TempFolder temp;
    ScopedEnv cache_;
    ScopedEnv pictures_;
    std::vector<std::vector<std::string>> launched;
    std::vector<host::LaunchEnded> endings;
    bool helpersStart = true;
    // Declared last, because its launcher writes to launched and endings and reads helpersStart.
    // Those have to exist for as long as the host does.
    host::DesktopHost host;
};

struct LinkCase {
    const char* link;
    bool opened;
};

// The table serves two tests, one for the link policy alone and one through onApp, which ties the
// two to the same answers. It shows that the case of the scheme does not matter, that a file link
// may name no host or localhost but no other, and that a web link needs a host and may hold no
// space or line break.
const std::vector<LinkCase>& linkCases() {
    static const std::vector<LinkCase> cases = {
        {"http://example.com/app", true},
        {"https://example.com/store?id=42&x=1", true},
        {"HTTPS://Example.com/", true},
        {"file:///usr/share/cone-kitchen/pages/privacy.html", true},
        {"file://localhost/tmp/page.html", true},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"", false},
        {"rm -rf /; x", false},
        {"-oProxyCommand=evil", false},
        {"--help", false},
        {"mailto:someone@example.com", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"http://example.com/a b", false},
        {"http://example.com/\n--new-window", false},
        {" http://example.com/", false},
        {"file://otherhost/share/file", false},
        {"example.com", false},
    };
    return cases;
}

}  // namespace

// The counter lives outside the hosts, so their destruction can be seen after they are gone. The
// bridge must start without a host, so this also depends on earlier tests having removed theirs;
// installing nullptr at the end leaves it empty again.
TEST(HostBridge, InstallingAHostReplacesAndDestroysThePreviousOne) {
    struct CountedHost : host::Host {
        explicit CountedHost(int* alive) : alive_(alive) { ++*alive_; }
        ~CountedHost() override { --*alive_; }
        std::optional<host::HostMethod> findStaticMethod(const std::string&, const std::string&) override { return {}; }
        int* alive_;
    };
    EXPECT_EQ(host::currentHost(), nullptr);
    int alive = 0;
    host::installHost(std::make_unique<CountedHost>(&alive));
    host::Host* first = host::currentHost();
    ASSERT_NE(first, nullptr);
    host::installHost(std::make_unique<CountedHost>(&alive));
    // The second host was made before the first was released, so the count went from 1 to 2 and
    // back to 1.
    EXPECT_EQ(alive, 1);
    // The old pointer is only compared, not followed: its host is already destroyed. Both hosts
    // were alive at the same moment, so their addresses are sure to differ.
    EXPECT_NE(host::currentHost(), first);
    host::installHost(nullptr);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(host::currentHost(), nullptr);
}

// A lookup returns an optional callable, and it is calling it that adds a record. The count goes
// by the method's name alone, and a name that was not called counts 0.
TEST(RecordingHost, RecordsCallsInOrderAndCountsThemByMethod) {
    host::RecordingHost recording;
    (*recording.findStaticMethod("showBanner", "()V"))({});
    (*recording.findStaticMethod("onApp", "(Ljava/lang/String;)V"))({"http://a.example"});
    (*recording.findStaticMethod("showBanner", "()V"))({});
    ASSERT_EQ(recording.calls().size(), 3u);
    EXPECT_EQ(recording.calls()[1].method, "onApp");
    EXPECT_EQ(recording.calls()[1].descriptor, "(Ljava/lang/String;)V");
    EXPECT_EQ(recording.calls()[1].args, host::HostArgs{"http://a.example"});
    EXPECT_EQ(recording.count("showBanner"), 2);
    EXPECT_EQ(recording.count("onApp"), 1);
    EXPECT_EQ(recording.count("onExit"), 0);
}

// An empty optional is how a host says that it lacks a method, so offerOnly lets a test play a
// platform without some of them.
TEST(RecordingHost, OffersOnlyTheMethodsItIsToldUntilToldToOfferAll) {
    host::RecordingHost recording;
    recording.offerOnly({"savePrintScreen"});
    EXPECT_FALSE(recording.findStaticMethod("showBanner", "()V"));
    EXPECT_TRUE(recording.findStaticMethod("savePrintScreen", "()V"));
    recording.offerAll();
    EXPECT_TRUE(recording.findStaticMethod("showBanner", "()V"));
    EXPECT_TRUE(recording.calls().empty()) << "a lookup alone is not a call";
}

TEST(RecordingHost, HandsOutFreshWritablePicturePathsAndCleansThemUp) {
    fs::path folder;
    {
        // The host gets its own block so that the checks after it see what its destructor left on
        // disk. The folder goes although a picture was written into it.
        host::RecordingHost recording;
        const auto getPath = *recording.findStaticMethod("getSDPictures", "()Ljava/lang/String;");
        const fs::path first = getPath({});
        const fs::path second = getPath({});
        EXPECT_NE(first, second);
        for (const fs::path& p : {first, second}) {
            EXPECT_EQ(p.extension(), ".png") << p;
            EXPECT_TRUE(fs::is_directory(p.parent_path())) << p;
        }
        writeFile(first, "picture");
        EXPECT_EQ(readFile(first), "picture");
        folder = first.parent_path();
        // Rules out that the pictures lie directly in the shared temp folder, where removing their
        // parent would take the files of other programs along.
        EXPECT_NE(folder, fs::temp_directory_path());
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(fs::temp_directory_path()));
}

// Both hosts are alive at once, so neither can reuse a folder that the other has already cleaned
// up.
TEST(RecordingHost, TwoHostsNeverShareAPicturePath) {
    host::RecordingHost a;
    host::RecordingHost b;
    const std::string pa = (*a.findStaticMethod("getSDPictures", "()Ljava/lang/String;"))({});
    const std::string pb = (*b.findStaticMethod("getSDPictures", "()Ljava/lang/String;"))({});
    EXPECT_NE(pa, pb);
}

TEST(LinkPolicy, OpensOnlyWebAndLocalFileLinks) {
    for (const LinkCase& c : linkCases()) EXPECT_EQ(host::isOpenableLink(c.link), c.opened) << "'" << c.link << "'";
}

TEST(LinkPolicy, FileLinksEscapeWhatALinkCannotHold) {
    EXPECT_EQ(host::fileLinkFor("/opt/Cone Kitchen/pages/privacy.html"), "file:///opt/Cone%20Kitchen/pages/privacy.html");
    // The percent sign becomes %25, the hash %23 and the question mark %3F. Left as they are, the
    // hash would begin a fragment and the question mark a query, and the file name would end
    // there. The slashes stay.
    EXPECT_EQ(host::fileLinkFor("/a/100%#?.html"), "file:///a/100%25%23%3F.html");
    // What fileLinkFor makes has to pass the policy as well, which refuses a link with a bare
    // space.
    EXPECT_TRUE(host::isOpenableLink(host::fileLinkFor("/tmp/with space/x.html")));
}

TEST(LinkPolicy, APrintedLinkStaysOnOneLine) {
    // The input is 19 characters followed by 500 more, 519 in all, so a result below 300 shows
    // that long links are shortened and not just stripped of line breaks.
    const std::string shown = host::printableLink("http://x\n\rnext line" + std::string(500, 'a'));
    EXPECT_EQ(shown.find('\n'), std::string::npos);
    EXPECT_EQ(shown.find('\r'), std::string::npos);
    EXPECT_LT(shown.size(), 300u);
}

TEST_F(DesktopHostTest, OffersEachMethodOnlyWithItsDescriptor) {
    const std::map<std::string, std::string> descriptors = {
        {"showBanner", "()V"},        {"hideBanner", "()V"},        {"showInterstitial", "()V"},
        {"showCommon", "()V"},        {"onCommon", "()V"},          {"onYinSiZhengCe", "()V"},
        {"onExit", "()V"},            {"onApp", "(Ljava/lang/String;)V"},
        {"getSDPictures", "()Ljava/lang/String;"}, {"savePrintScreen", "()V"}, {"sendEmailPrintScreen", "()V"},
    };
    for (const auto& [name, descriptor] : descriptors) {
        EXPECT_TRUE(host.findStaticMethod(name, descriptor)) << name;
        // Name and descriptor have to match together. The descriptor used here means one int and
        // no result, which none of the listed methods has, so a known name alone must not be
        // enough.
        EXPECT_FALSE(host.findStaticMethod(name, "(I)V")) << name;
    }
    EXPECT_FALSE(host.findStaticMethod("showInterstial", "()V"));
    EXPECT_FALSE(host.findStaticMethod("rateApp", "()V"));
}

TEST_F(DesktopHostTest, OpensAllowedLinksWithXdgOpenAndRefusesTheRest) {
    for (const LinkCase& c : linkCases()) {
        // Cleared on each turn, so the comparison sees the launch of this link alone. The link
        // must arrive unchanged as one argument of its own.
        launched.clear();
        call("onApp", "(Ljava/lang/String;)V", {c.link});
        if (c.opened) {
            EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.link}})) << c.link;
        } else {
            EXPECT_TRUE(launched.empty()) << "'" << c.link << "'";
        }
    }
    launched.clear();
    // A call without the argument has to be refused too; the host may not rely on finding a first
    // entry in the list.
    call("onApp", "(Ljava/lang/String;)V", {});
    EXPECT_TRUE(launched.empty());
}

// Asking twice without writing anything must already give two names, so the paths cannot depend on
// whether the first file exists.
TEST_F(DesktopHostTest, WorkingPicturesAreFreshPngPathsInTheCacheFolder) {
    const fs::path first = call("getSDPictures", "()Ljava/lang/String;");
    const fs::path second = call("getSDPictures", "()Ljava/lang/String;");
    EXPECT_NE(first, second);
    for (const fs::path& p : {first, second}) {
        EXPECT_EQ(p.extension(), ".png");
        EXPECT_EQ(p.parent_path(), temp.path / "cache" / "cone-kitchen");
    }
    EXPECT_TRUE(fs::is_directory(first.parent_path())) << "the game must be able to write there";
}

TEST_F(DesktopHostTest, SavingTwiceInOneSecondKeepsBothPictures) {
    capture(pngBytes("first picture"));
    call("savePrintScreen", "()V");
    capture(pngBytes("second picture"));
    call("savePrintScreen", "()V");

    ASSERT_EQ(filesIn(gallery()).size(), 2u);
    // The clock stands still, so both saves want the same name and the attempt number alone sets
    // them apart. The expected name comes from galleryFileName, which keeps the test independent
    // of the local time zone.
    EXPECT_EQ(readFile(gallery() / host::galleryFileName(kFixedMoment, 1, ".png")), pngBytes("first picture"));
    EXPECT_EQ(readFile(gallery() / host::galleryFileName(kFixedMoment, 2, ".png")), pngBytes("second picture"));
    EXPECT_TRUE(failuresSoFar().empty());
}

TEST(Gallery, NamesCarryTheLocalDateAndTimeAndTheAttempt) {
    // The name is built from local time, so the zone is fixed before a literal is compared. tzset
    // makes the C library read TZ again. In UTC the fixed moment is 12:00:00; attempt 1 adds
    // nothing to the name and attempt 3 adds -3.
    ScopedEnv zone("TZ", "UTC");
    tzset();
    EXPECT_EQ(host::galleryFileName(kFixedMoment, 1, ".png"), "Cone Kitchen 2024-05-01 12-00-00.png");
    EXPECT_EQ(host::galleryFileName(kFixedMoment, 3, ".jpg"), "Cone Kitchen 2024-05-01 12-00-00-3.jpg");
}

// The names for attempts 1 and 2 are taken, so the save has to move on to 3. The contents are
// compared as well as the names, because a file written over would keep its name.
TEST_F(DesktopHostTest, AFileAlreadyInTheGalleryIsNeverOverwritten) {
    fs::create_directories(gallery());
    writeFile(gallery() / host::galleryFileName(kFixedMoment, 1, ".png"), "someone else's");
    writeFile(gallery() / host::galleryFileName(kFixedMoment, 2, ".png"), "older save");
    capture(pngBytes("new picture"));
    call("savePrintScreen", "()V");

    EXPECT_EQ(readFile(gallery() / host::galleryFileName(kFixedMoment, 1, ".png")), "someone else's");
    EXPECT_EQ(readFile(gallery() / host::galleryFileName(kFixedMoment, 2, ".png")), "older save");
    EXPECT_EQ(readFile(gallery() / host::galleryFileName(kFixedMoment, 3, ".png")), pngBytes("new picture"));
    EXPECT_EQ(filesIn(gallery()).size(), 3u) << "no temporary file is left beside them";
}

// Two different ways to have no picture: no path was ever handed out, and a path was handed out
// but no file written. Each must give its own failure with the same message.
TEST_F(DesktopHostTest, SavingBeforeAnyCaptureOrOfAMissingFileWritesNothingAndSaysSo) {
    call("savePrintScreen", "()V");
    call("getSDPictures", "()Ljava/lang/String;");  // the game never wrote it
    call("savePrintScreen", "()V");
    EXPECT_TRUE(filesIn(gallery()).empty());
    const auto failures = failuresSoFar();
    ASSERT_EQ(failures.size(), 2u);
    for (const auto& failure : failures) {
        EXPECT_EQ(failure.method, "savePrintScreen");
        EXPECT_EQ(failure.message, "The photo was not saved.");
    }
}

// The file a full disk leaves: cut inside a chunk. It used to be copied into the gallery
// and handed to the mail program.
TEST_F(DesktopHostTest, APictureCutShortIsNeitherSavedNorMailed) {
    testing::internal::CaptureStderr();
    // The end chunk takes 12 bytes: length, type and checksum of 4 each, with no data. Leaving off
    // 6 keeps the length and half of the type, so the file still starts like a PNG but does not
    // end like one.
    capture(pngBytes("cut", 6));
    call("savePrintScreen", "()V");
    call("sendEmailPrintScreen", "()V");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(filesIn(gallery()).empty());
    EXPECT_TRUE(launched.empty());
    const auto failures = failuresSoFar();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].message, "The photo was not saved.");
    EXPECT_EQ(failures[1].message, "The photo could not be sent.");
    EXPECT_NE(log.find("is not whole"), std::string::npos) << log;
}

TEST_F(DesktopHostTest, AGalleryOnAFullDiskKeepsNoPartOfThePictureAndSaysTheDiskIsFull) {
    // The capture goes to the cache folder, which is not on the small disk, so the working file is
    // whole. Its 64 KiB of text cannot fit on 16 KiB, so it is the copy into the gallery that
    // fails.
    capture(pngBytes(std::string(64 * 1024, 'x')));
    SmallDisk disk(16 * 1024);
    ASSERT_TRUE(disk.ready());
    // Set after the host was built, so the test also needs the host to look up the gallery at the
    // time of the save. Being declared after the disk, it is undone before the disk goes.
    ScopedEnv pictures("XDG_PICTURES_DIR", disk.path().string());
    testing::internal::CaptureStderr();
    call("savePrintScreen", "()V");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(filesIn(disk.path() / "Cone Kitchen").empty()) << "neither the picture nor its temporary file";
    const auto failures = failuresSoFar();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].message, "The photo was not saved: the disk is full.");
    // One line break means one log line for the whole failure.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("could not save the picture"), std::string::npos) << log;

    // A picture that fits is saved on the same disk.
    capture(pngBytes("small"));
    // This picture is just 62 bytes long. Saving it shows that the failed attempt gave its space
    // back and that the host still works after a full disk.
    call("savePrintScreen", "()V");
    EXPECT_EQ(filesIn(disk.path() / "Cone Kitchen").size(), 1u);
    EXPECT_TRUE(failuresSoFar().empty());
}

// Follows three captures. The first is saved and not mailed, so the next capture may remove its
// working file. The second is mailed and must stay, and the third is still the current one when
// the files are counted.
TEST_F(DesktopHostTest, WorkingFilesGoWhenReplacedAndWhenTheHostGoesButAMailedOneStays) {
    const fs::path first = capture(pngBytes("first"));
    call("savePrintScreen", "()V");
    const fs::path second = capture(pngBytes("second"));
    EXPECT_FALSE(fs::exists(first)) << "the next capture replaces it";
    call("sendEmailPrintScreen", "()V");
    const fs::path third = capture(pngBytes("third"));
    EXPECT_TRUE(fs::exists(second)) << "the mail program may still be reading it";
    {
        // A second host that shares the cache folder, since both read the same variable. When it
        // ends it has to remove its own capture and leave those of the first host alone.
        host::DesktopHost other(temp.path / "assets", [](const std::vector<std::string>&, host::LaunchEnded) { return true; });
        const fs::path own = (*other.findStaticMethod("getSDPictures", "()Ljava/lang/String;"))({});
        writeFile(own, pngBytes("own"));
        EXPECT_TRUE(fs::exists(own));
    }
    // The names have parts that cannot be foreseen, so the two paths are put in order with min and
    // max to match the sorted list from filesIn.
    EXPECT_EQ(filesIn(workingFolder()), (std::vector<fs::path>{std::min(second, third), std::max(second, third)}))
        << "the other host removed its own file at its end, and no other";
}

TEST_F(DesktopHostTest, AStartRemovesMailedWorkingFilesOverADayOld) {
    fs::create_directories(workingFolder());
    const fs::path old = workingFolder() / "screenshot-OLD123.png";
    const fs::path recent = workingFolder() / "screenshot-NEW123.png";
    const fs::path unrelated = workingFolder() / "notes.txt";
    for (const fs::path& p : {old, recent, unrelated}) writeFile(p, "x");
    const auto now = fs::file_time_type::clock::now();
    // The ages lie one hour on either side of a day: 25 hours is removed, 23 stays. The notes file
    // is as old as the removed one, so it shows that the name matters as well as the age. The
    // times are set after writing, as writing would renew them.
    fs::last_write_time(old, now - std::chrono::hours(25));
    fs::last_write_time(unrelated, now - std::chrono::hours(25));
    fs::last_write_time(recent, now - std::chrono::hours(23));
    // The cleaning happens when a host is built. The fixture's own host was built before these
    // files existed, so a second one is needed to see it.
    host::DesktopHost starting(temp.path / "assets", [](const std::vector<std::string>&, host::LaunchEnded) { return true; });
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(recent));
    EXPECT_TRUE(fs::exists(unrelated));
}

TEST_F(DesktopHostTest, AMissingOrFailingMailProgramIsReportedOnce) {
    capture(pngBytes("picture"));
    // From here the launcher reports that the program could not be started, which the host must
    // report during the call itself, as no ending will come.
    helpersStart = false;
    testing::internal::CaptureStderr();
    call("sendEmailPrintScreen", "()V");
    std::string log = testing::internal::GetCapturedStderr();
    auto failures = failuresSoFar();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].message, "No e-mail program could be started.");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;

    helpersStart = true;
    call("sendEmailPrintScreen", "()V");
    ASSERT_EQ(endings.size(), 2u);
    // Entry 0 belongs to the attempt that did not start, so entry 1 is the second call, ending
    // with status 0. Entry 2 below is the third call.
    endings[1](0);
    EXPECT_TRUE(failuresSoFar().empty()) << "a mail program that opened is no failure";
    call("sendEmailPrintScreen", "()V");
    // Capturing starts after the call and just before the ending, so the log holds what the ending
    // alone wrote.
    testing::internal::CaptureStderr();
    endings[2](3);  // xdg-email: no program to send with
    log = testing::internal::GetCapturedStderr();
    failures = failuresSoFar();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].method, "sendEmailPrintScreen");
    EXPECT_EQ(failures[0].message, "The e-mail program did not open.");
    EXPECT_NE(log.find("status 3"), std::string::npos) << log;
}

TEST_F(DesktopHostTest, AMissingOrFailingBrowserIsReportedForTheCallThatOpenedIt) {
    helpersStart = false;
    call("onApp", "(Ljava/lang/String;)V", {"https://example.com/app"});
    helpersStart = true;
    call("onApp", "(Ljava/lang/String;)V", {"https://example.com/other"});
    // The first failure came during its call, the second comes now, when the started browser ends
    // with a status other than 0. The failures are then expected in that order, both under the
    // method that opened the link.
    endings[1](4);
    const auto failures = failuresSoFar();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].method, "onApp");
    EXPECT_EQ(failures[0].message, "No web browser could be started.");
    EXPECT_EQ(failures[1].message, "The web browser did not open the page.");
}

TEST_F(DesktopHostTest, EmailAttachesTheWrittenPicture) {
    // Mailing without a capture also reports a failure, which this test does not look at; the
    // fixture's destructor clears it away.
    call("sendEmailPrintScreen", "()V");
    EXPECT_TRUE(launched.empty()) << "nothing captured yet";
    const fs::path picture = capture(pngBytes("picture"));
    call("sendEmailPrintScreen", "()V");
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-email", "--attach", picture.string()}}));
}

TEST_F(DesktopHostTest, ThePrivacyPageOpensAsALocalFileLink) {
    call("onYinSiZhengCe", "()V");
    EXPECT_TRUE(launched.empty()) << "no page shipped";

    // The page is created after the host was built and after a call that found none, so the host
    // has to look for it on each call and not remember the first answer.
    fs::create_directories(temp.path / "assets" / "pages");
    writeFile(temp.path / "assets" / "pages" / "privacy.html", "<html></html>");
    call("onYinSiZhengCe", "()V");
    ASSERT_EQ(launched.size(), 1u);
    ASSERT_EQ(launched[0].size(), 2u);
    EXPECT_EQ(launched[0][0], "xdg-open");
    EXPECT_EQ(launched[0][1], host::fileLinkFor(temp.path / "assets" / "pages" / "privacy.html"));
}

// Two method names lead to the same page, and each call opens it anew: two calls, two launches.
TEST_F(DesktopHostTest, TheCommonButtonsOpenTheParentsPage) {
    fs::create_directories(temp.path / "assets" / "pages");
    writeFile(temp.path / "assets" / "pages" / "parents.html", "<html></html>");
    const std::string link = host::fileLinkFor(temp.path / "assets" / "pages" / "parents.html");
    call("showCommon", "()V");
    call("onCommon", "()V");
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", link}, {"xdg-open", link}}));
}

TEST_F(DesktopHostTest, ExitEndsTheMainLoopAndAdvertisingShowsNothing) {
    for (const char* quiet : {"showBanner", "hideBanner", "showInterstitial"}) {
        call(quiet, "()V");
    }
    EXPECT_TRUE(launched.empty());
    // The flag belongs to the Director, which the whole process shares. This check therefore also
    // needs that no earlier test in the same process has asked to quit.
    EXPECT_FALSE(engine::Director::getInstance()->isQuitRequested());
    call("onExit", "()V");
    EXPECT_TRUE(engine::Director::getInstance()->isQuitRequested());
}

TEST(UserFolders, FallBackToTheHomeFoldersWhenTheVariablesAreUnsetOrRelative) {
    TempFolder home;
    ScopedEnv h("HOME", home.path.string());
    // Points at a folder that does not exist yet, so the user-dirs.dirs of whoever runs the test
    // cannot change the first answers.
    ScopedEnv configHome("XDG_CONFIG_HOME", (home.path / "config").string());
    ScopedEnv relativeCache("XDG_CACHE_HOME", "relative/cache");
    // An empty value has to count as unset, just as a relative cache path is passed over, so both
    // folders fall back to HOME.
    ScopedEnv emptyPictures("XDG_PICTURES_DIR", "");
    EXPECT_EQ(host::cacheFolder(), home.path / ".cache" / "cone-kitchen");
    EXPECT_EQ(host::galleryFolder(), home.path / "Pictures" / "Cone Kitchen");

    // A localised desktop names its pictures folder in user-dirs.dirs.
    fs::create_directories(home.path / "config");
    // The value holds $HOME as text, which the host has to replace with the home folder itself, as
    // no shell reads the file. The comment line above it must be skipped.
    writeFile(home.path / "config" / "user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(host::galleryFolder(), home.path / "Bilder" / "Cone Kitchen");
}

TEST(Launcher, AMissingHelperProgramIsSkippedQuietly) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host::launchDetached({"cone-kitchen-no-such-helper-program"}));
    // An empty command has no program to start, and must be answered with false like a missing
    // one. The last check starts a program that exists, so false cannot be the answer to
    // everything.
    EXPECT_FALSE(host::launchDetached({}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(host::launchDetached({"true"}));
}

// A helper's errors used to fill the game's terminal (fifteen lines of xdg-open's).
TEST(Launcher, TheHelpersOutputGoesToTheDebugLogAndItsStatusToTheCaller) {
    for (const bool verbose : {false, true}) {
        engine::setVerboseLogging(verbose);
        // A promise can be set just once, so each turn of the loop has its own. It carries the
        // status from the launcher's callback to the waiting test.
        std::promise<int> status;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(host::launchDetached({"sh", "-c", "echo to stdout; echo to stderr >&2; exit 3"},
                                         [&status](int s) { status.set_value(s); }));
        auto ended = status.get_future();
        // The wait has a limit, so a callback that does not come fails the test after ten seconds
        // instead of hanging it.
        ASSERT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        const int code = ended.get();
        // Read after the status has arrived, so the test also requires that the helper's output is
        // logged before its ending is reported.
        const std::string log = testing::internal::GetCapturedStderr();
        engine::setVerboseLogging(false);
        EXPECT_EQ(code, 3);
        if (verbose) {
            // Both output streams arrive in the log, each line marked with the name of the program
            // that wrote it.
            EXPECT_EQ(log, "sh: to stdout\nsh: to stderr\n");
        } else {
            EXPECT_EQ(log, "") << "nothing reaches the terminal";
        }
    }
}

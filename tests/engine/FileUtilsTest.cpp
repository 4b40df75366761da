// Asset lookup: the root first, then the search paths in the order they were added.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/io/FileUtils.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// Builds a small asset tree in a temporary folder and checks which file a name leads to, what is
// remembered between lookups and how contents are read. The same names are placed in the root and
// in several search paths, so a wrong order of precedence yields a different path. FileUtils is a
// singleton: the root, the search paths and the cache are shared state, set up before each test
// and reset after it. Tests that write more files rely on that tree and on the order of its search
// paths.
class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs in parallel processes apart. Tests within one process
        // share the folder, so each must delete it at the end for the next to start from a known
        // tree.
        base_ = fs::temp_directory_path() / ("cone_files_" + std::to_string(getpid()));
        root_ = base_ / "assets";
        outside_ = base_ / "outside";
        write(root_ / "top.txt", "top");
        write(root_ / "common" / "shared.png", "from common");
        write(root_ / "sound" / "shared.png", "from sound");
        write(root_ / "common" / "top.txt", "shadowed by the root");
        write(root_ / "sound" / "only-sound.mp3", "mp3");
        write(root_ / "sound" / "dir-or-file", "the file");
        // common is searched before sound, so a lookup that accepted folders would stop here and
        // never reach the file.
        fs::create_directories(root_ / "common" / "dir-or-file");
        write(outside_ / "elsewhere.txt", "outside");
        files()->setDefaultPath(root_.string());
        files()->addSearchPath("common");
        files()->addSearchPath("sound");
        files()->addSearchPath(outside_.string());
    }
    void TearDown() override {
        files()->reset();
        fs::remove_all(base_);
    }

    static FileUtils* files() { return FileUtils::getInstance(); }
    static void write(const fs::path& path, const std::string& bytes) {
        // An output stream does not create missing folders, so they are made first. The temporary
        // stream closes at the end of its statement, and the bytes are on disk before any lookup.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path base_, root_, outside_;
};

TEST_F(FileUtilsTest, FirstExistingRegularFileWins) {
    struct Case {
        std::string name;
        fs::path expected;  // empty: not found
    };
    const Case cases[] = {
        {"top.txt", root_ / "top.txt"},                         // the root before any search path
        {"shared.png", root_ / "common" / "shared.png"},        // search paths in the order added
        {"only-sound.mp3", root_ / "sound" / "only-sound.mp3"},
        {"dir-or-file", root_ / "sound" / "dir-or-file"},       // a folder of that name is skipped
        {"elsewhere.txt", outside_ / "elsewhere.txt"},          // an absolute search path
        {"common/shared.png", root_ / "common" / "shared.png"},  // a relative name with a folder
        {(root_ / "sound" / "shared.png").string(), root_ / "sound" / "shared.png"},  // absolute: as is
        {(root_ / "nope.png").string(), {}},
        {"nope.png", {}},
        {"", {}},
        {"common", {}},  // a folder is not a file
    };
    for (const Case& c : cases) {
        const std::string found = files()->fullPathForFilename(c.name);
        // A name that is not found comes back as an empty string, which matches the empty expected
        // path; isFileExist() must agree in every case.
        EXPECT_EQ(found.empty() ? fs::path() : fs::path(found), c.expected) << c.name;
        EXPECT_EQ(files()->isFileExist(c.name), !c.expected.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, SearchPathsAreKeptOnceEach) {
    // The repeated path is ignored and keeps its first place, so common still ranks before sound.
    files()->addSearchPath("common");
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"common", "sound", outside_.string()}));
}

TEST_F(FileUtilsTest, RelativeSearchPathsFollowANewRoot) {
    const fs::path other = base_ / "other";
    write(other / "sound" / "only-sound.mp3", "other mp3");
    // This lookup also caches the answer under the old root, so the one after setDefaultPath()
    // would return a stale path if the cache survived the change.
    EXPECT_EQ(files()->fullPathForFilename("only-sound.mp3"), (root_ / "sound" / "only-sound.mp3").string());
    files()->setDefaultPath(other.string());
    EXPECT_EQ(files()->fullPathForFilename("only-sound.mp3"), (other / "sound" / "only-sound.mp3").string());
    // top.txt exists only below the old root, so no search path may still lead there.
    EXPECT_EQ(files()->fullPathForFilename("top.txt"), "");
}

TEST_F(FileUtilsTest, HitsAreCachedUntilPurgedButMissesAreNot) {
    EXPECT_EQ(files()->fullPathForFilename("late.png"), "");
    write(root_ / "sound" / "late.png", "written after the first look");
    EXPECT_EQ(files()->fullPathForFilename("late.png"), (root_ / "sound" / "late.png").string());

    // A file now shadowing the cached one is seen only after a purge.
    write(root_ / "common" / "late.png", "earlier in the order");
    // The cached path wins although common now holds a file earlier in the order.
    EXPECT_EQ(files()->fullPathForFilename("late.png"), (root_ / "sound" / "late.png").string());
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("late.png"), (root_ / "common" / "late.png").string());
}

TEST_F(FileUtilsTest, ReadsWholeFilesByName) {
    // The explicit length is needed: a string built from the bare literal would end at the zero
    // byte after "a". The six bytes also include a line ending and 0xff, which text handling could
    // alter.
    const std::string binary("a\0b\r\n\xff", 6);
    write(root_ / "common" / "blob.bin", binary);
    write(root_ / "common" / "empty.txt", "");

    EXPECT_EQ(files()->getStringFromFile("blob.bin"), binary);
    const auto data = files()->getDataFromFile("blob.bin");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), binary);

    const auto empty = files()->getDataFromFile("empty.txt");
    // The result itself tells missing from empty: an empty file gives a result with no bytes in
    // it, a missing one gives no result.
    ASSERT_TRUE(empty) << "an empty file exists";
    EXPECT_TRUE(empty->empty());

    EXPECT_FALSE(files()->getDataFromFile("nope.bin"));
    EXPECT_FALSE(files()->getStringFromFile("nope.bin"));
    EXPECT_EQ(files()->getStringFromFile("shared.png"), "from common");
}

}  // namespace

// The start-up check of the asset tree: a whole tree passes, and an empty, foreign,
// incomplete or damaged one is refused with a line that names the fault.
#include <gtest/gtest.h>

#include <fstream>

#include "app/AssetTreeCheck.h"

namespace fs = std::filesystem;

namespace {

struct TreeCase {
    // Serves as test name and as part of the folder name, so it has to be unique and free of
    // characters that either would refuse.
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;  // path, contents
    const char* said;  // part of the error line; "" when the tree is whole
};
void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.what; }

class AssetTreeCheckTest : public ::testing::TestWithParam<TreeCase> {
protected:
    void SetUp() override {
        // The case's name in the path keeps the cases out of each other's folders. What an earlier
        // run left there is removed first, since a stray file could change the verdict.
        root = fs::temp_directory_path() / ("cone-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            "-" + GetParam().what);
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_P(AssetTreeCheckTest, SaysWhatIsWrong) {
    for (const auto& [path, contents] : GetParam().files) {
        // An output stream does not create folders, so "sound" must exist before sound/bg.mp3 can
        // be written.
        fs::create_directories((root / path).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the contents are
        // on disk before the check reads them.
        std::ofstream(root / path) << contents;
    }
    const std::optional<std::string> error = checkAssetTree(root);
    if (std::string(GetParam().said).empty()) {
        EXPECT_FALSE(error) << *error;
    } else {
        // An error must be present before the two lines below may look into it.
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(GetParam().said), std::string::npos) << *error;
        EXPECT_EQ(error->find('\n'), std::string::npos) << "one line";
    }
}

// After the heading, each line gives a size in bytes and a path. "{...}" is 5 bytes and "ID3" is
// 3, so the whole tree agrees with it, while the truncated case writes a single "{" and is
// reported as 1 byte, not 5.
const char* const kManifest = "cone-kitchen assets 1\n5 select.csb\n3 sound/bg.mp3\n";

// Apart from the whole tree, each case breaks one thing, so the expected text belongs to a single
// fault. The escaping case names a path outside the root and must be refused for its manifest
// line, the second one.
INSTANTIATE_TEST_SUITE_P(
    Trees, AssetTreeCheckTest,
    ::testing::Values(
        TreeCase{"whole", {{"manifest.txt", kManifest}, {"select.csb", "{...}"}, {"sound/bg.mp3", "ID3"}}, ""},
        TreeCase{"empty", {}, "is empty"},
        TreeCase{"source", {{"layouts/select.csb", "{}"}, {"art/logo.svg", "<svg/>"}}, "not the game's asset tree"},
        TreeCase{"foreign", {{"manifest.txt", "some other game\n"}}, "not the game's manifest"},
        TreeCase{"missing", {{"manifest.txt", kManifest}, {"select.csb", "{...}"}}, "sound/bg.mp3 is missing"},
        TreeCase{"truncated", {{"manifest.txt", kManifest}, {"select.csb", "{"}, {"sound/bg.mp3", "ID3"}},
                 "select.csb has 1 bytes, not 5"},
        TreeCase{"escaping", {{"manifest.txt", "cone-kitchen assets 1\n4 ../outside\n"}}, "damaged at line 2"}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.what); });

// Needs no fixture, as the point is a folder that was never made.
TEST(AssetTreeCheck, ANonFolderIsRefused) {
    const std::optional<std::string> error = checkAssetTree("/no/such/cone-kitchen/assets");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("no asset folder"), std::string::npos);
}

}  // namespace

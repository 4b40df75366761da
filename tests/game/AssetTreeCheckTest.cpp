// The start-up check of the asset tree: a whole tree passes, and an empty, foreign,
// incomplete or damaged one is refused with a line that names the fault. The sizes are
// checked at every start; the contents, by their hashes, with --check-assets.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "app/AssetTreeCheck.h"
#include "app/Sha256.h"

namespace fs = std::filesystem;

namespace {

struct TreeCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;  // path, contents
    const char* said;  // part of the error line; "" when the tree is whole
    AssetCheck depth = AssetCheck::Sizes;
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
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << contents;
    }
    const std::optional<std::string> error = checkAssetTree(root, GetParam().depth);
    if (std::string(GetParam().said).empty()) {
        EXPECT_FALSE(error) << *error;
    } else {
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(GetParam().said), std::string::npos) << *error;
        EXPECT_EQ(error->find('\n'), std::string::npos) << "one line";
    }
}

// SHA-256 of "{...}" and of "ID3".
#define SELECT_HASH "32c8948b8231b273e9af2992b04ae43fe805214edb9664dd29015bebbdb1912e"
#define BG_HASH "041149186b23a9502aea5a4e81bbc9620d2b4b76b4bad94e36c744abcf9d3771"
const char* const kManifest = "cone-kitchen assets 2\n5 " SELECT_HASH " select.csb\n3 " BG_HASH " sound/bg.mp3\n";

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
        TreeCase{"escaping", {{"manifest.txt", "cone-kitchen assets 2\n4 " BG_HASH " ../outside\n"}}, "damaged at line 2"},
        TreeCase{"without a hash", {{"manifest.txt", "cone-kitchen assets 2\n5 select.csb\n"}, {"select.csb", "{...}"}},
                 "damaged at line 2"},
        TreeCase{"of an older build", {{"manifest.txt", "cone-kitchen assets 1\n5 select.csb\n"}, {"select.csb", "{...}"}},
                 "built by an older version"},
        TreeCase{"whole, contents checked", {{"manifest.txt", kManifest}, {"select.csb", "{...}"}, {"sound/bg.mp3", "ID3"}},
                 "", AssetCheck::Contents},
        // Damaged at its own size: the start's check lets it pass, the contents check does not.
        TreeCase{"corrupted in place, at start", {{"manifest.txt", kManifest}, {"select.csb", "{..}}"}, {"sound/bg.mp3", "ID3"}},
                 ""},
        TreeCase{"corrupted in place", {{"manifest.txt", kManifest}, {"select.csb", "{..}}"}, {"sound/bg.mp3", "ID3"}},
                 "select.csb is not the file that was built", AssetCheck::Contents}),
    [](const ::testing::TestParamInfo<TreeCase>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(Sha256, MatchesTheKnownDigests) {
    Sha256 empty;
    EXPECT_EQ(empty.finishHex(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    Sha256 abc;
    abc.add("abc", 3);
    EXPECT_EQ(abc.finishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Across a block's end, fed in pieces.
    const std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    Sha256 pieces;
    for (char c : text) pieces.add(&c, 1);
    EXPECT_EQ(pieces.finishHex(), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

// The build's own tree, as the manifest the build wrote names it, contents and all.
TEST(AssetTreeCheck, TheBuiltTreeIsWholeToTheLastByte) {
    std::size_t files = 0;
    const std::optional<std::string> error = checkAssetTree(std::getenv("CONE_ASSETS"), AssetCheck::Contents, &files);
    EXPECT_FALSE(error) << *error;
    EXPECT_GT(files, 100u);
}

// Needs no fixture, as the point is a folder that was never made.
TEST(AssetTreeCheck, ANonFolderIsRefused) {
    const std::optional<std::string> error = checkAssetTree("/no/such/cone-kitchen/assets");
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("no asset folder"), std::string::npos);
}

}  // namespace

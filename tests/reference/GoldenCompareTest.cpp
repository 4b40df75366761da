// The golden comparison itself: a frame beyond the tolerance fails and leaves the actual
// picture, the reference and their difference for a reader; a frame within it passes and
// leaves nothing.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/Image.h"
#include "engine/io/ImageCodec.h"
#include "engine/platform/sdl/SdlImageCodec.h"
#include "tests/support/GoldenCompare.h"

namespace fs = std::filesystem;
using engine::Image;

namespace {

// Checks the golden comparison with small single-colour frames written and read as real PNG files.
// The fixture stores an 8x6 reference in a temporary folder, and each test builds a frame that
// differs in a known way, hands it to expectMatchesFile and looks at which pictures were left
// behind. The frame and the paths travel through file-level variables, which SetUp and the tests
// fill before the comparison runs.
Image filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image image(width, height);
    for (std::size_t i = 0; i < image.getDataSize(); i += 4) {
        image.getData()[i] = r, image.getData()[i + 1] = g, image.getData()[i + 2] = b;
        image.getData()[i + 3] = 255;
    }
    return image;
}

// Rows follow one another at four bytes a pixel, so (5, 2) in a picture 8 wide starts at byte (2 *
// 8 + 5) * 4 = 84. The pointer is good for as long as the image lives.
const std::uint8_t* pixel(const Image& image, int x, int y) {
    return image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
}

// What the comparison is handed; static, as a statement checked for its fatal failure
// may not name the test's locals.
Image actualFrame;
std::string referenceFile;
fs::path failureFolder;

class GoldenCompareTest : public testing::Test {
protected:
    void SetUp() override {
        // `make golden` rewrites the references; this test's reference is its own.
        if (const char* update = std::getenv("CONE_GOLDEN_UPDATE")) updateBefore = update;
        unsetenv("CONE_GOLDEN_UPDATE");
        // The present codec is remembered before the next line replaces it, and TearDown puts it
        // back for the tests that follow.
        codecBefore = engine::getImageCodec();
        engine::sdl::installImageCodec();
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("cone_golden_" + std::to_string(getpid()));
        fs::create_directories(folder);
        referenceFile = (folder / "shot-8x6.png").string();
        // Named but not created here, so its existence later shows whether the comparison wrote
        // something.
        failureFolder = folder / "golden-failures";
        ASSERT_TRUE(filled(8, 6, 20, 40, 200).writeFile(referenceFile));
    }
    void TearDown() override {
        fs::remove_all(folder);
        engine::setImageCodec(codecBefore);
        if (!updateBefore.empty()) setenv("CONE_GOLDEN_UPDATE", updateBefore.c_str(), 1);
    }
    std::string updateBefore;
    engine::ImageCodec codecBefore;
    fs::path folder;
};

TEST_F(GoldenCompareTest, AFrameBeyondTheToleranceFailsAndLeavesTheThreePictures) {
    actualFrame = filled(8, 6, 20, 40, 200);
    // Raises red from 20 to 255 in a 2 by 2 patch. That is 4 of 48 pixels, about 8 percent, far
    // beyond the allowed share.
    for (int y = 2; y < 4; ++y)
        for (int x = 5; x < 7; ++x) actualFrame.getData()[(y * 8 + x) * 4] = 255;  // a red patch
    // Expects the failure and swallows it, so this test passes exactly when the comparison fails
    // with that text.
    EXPECT_FATAL_FAILURE(golden::expectMatchesFile(actualFrame, referenceFile, failureFolder), "of the pixels differ");

    for (const char* kind : {"actual", "expected", "difference"})
        EXPECT_TRUE(fs::exists(failureFolder / (std::string("shot-8x6-") + kind + ".png"))) << kind;
    auto difference = Image::decodeFile((failureFolder / "shot-8x6-difference.png").string());
    ASSERT_TRUE(difference);
    ASSERT_EQ(difference->getWidth(), 8);
    ASSERT_EQ(difference->getHeight(), 6);
    // (5, 2) is a corner of the patch, and a differing pixel is expected in magenta.
    const std::uint8_t* marked = pixel(*difference, 5, 2);
    EXPECT_EQ(marked[0], 255);
    EXPECT_EQ(marked[1], 0);
    EXPECT_EQ(marked[2], 255);
    const std::uint8_t* agreed = pixel(*difference, 1, 1);
    EXPECT_EQ(agreed[0], agreed[1]) << "where the frames agree the reference shows in grey";
    EXPECT_EQ(agreed[1], agreed[2]);
}

TEST_F(GoldenCompareTest, AFrameOfAnotherSizeFailsAndItsDifferenceCoversBoth) {
    // Wider but lower than the 8x6 reference, so neither picture contains the other and the
    // difference has to be 10x6.
    actualFrame = filled(10, 4, 20, 40, 200);
    EXPECT_FATAL_FAILURE(golden::expectMatchesFile(actualFrame, referenceFile, failureFolder), "of the pixels differ");
    auto difference = Image::decodeFile((failureFolder / "shot-8x6-difference.png").string());
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->getWidth(), 10);
    EXPECT_EQ(difference->getHeight(), 6);
    // Zero green is the magenta mark again: x = 9 lies outside the reference's 8 columns, and y =
    // 5 below lies outside the frame's 4 rows.
    EXPECT_EQ(pixel(*difference, 9, 0)[1], 0) << "only the actual frame has this pixel";
    EXPECT_EQ(pixel(*difference, 0, 5)[1], 0) << "only the reference has this pixel";
}

TEST_F(GoldenCompareTest, AFrameWithinTheTolerancePassesAndLeavesNothing) {
    // Red differs by exactly the tolerance on the whole frame. A pixel counts as an outlier when
    // it is above the limit, so this is the largest difference that still passes.
    actualFrame = filled(8, 6, 20 + golden::kChannelTolerance, 40, 200);
    golden::expectMatchesFile(actualFrame, referenceFile, failureFolder);
    EXPECT_FALSE(fs::exists(failureFolder));
}

}  // namespace

// The game's pictures at a large window: read from NAME@2x.png, at the size of the 1x
// picture in points, so a layout's sprites stand and measure exactly as they do at 1x.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoScreenFit.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::Size;

// A window size and the density its pictures must have: 1 for the plain files, 2 for the @2x ones.
// The name becomes part of the test's name.
struct DensityCase {
    const char* name;
    Size window;
    int density;
};

void PrintTo(const DensityCase& c, std::ostream* os) { *os << c.name; }

class PictureDensityGameTest : public CleanGameTest, public ::testing::WithParamInterface<DensityCase> {
protected:
    // The window size is set before the start, and the density follows from it. CONE_ASSETS must
    // be set in the environment, as getenv() gives a null pointer without it. A failed start is a
    // fatal failure, so GoogleTest does not go on to the test body.
    void SetUp() override {
        SessionConfig config;
        config.assetRoot = std::getenv("CONE_ASSETS");
        config.headless = true;
        config.launch = false;
        config.windowSize = GetParam().window;
        std::string error;
        ASSERT_TRUE(session->start(config, &error)) << error;
    }
    // The session closes before the game's state is put back, as a test's local one would.
    void TearDown() override {
        // GoogleTest destroys the fixture after TearDown(), so without this reset the session
        // would outlive the base class's cleaning up.
        session.reset();
        CleanGameTest::TearDown();
    }
    // The 1x picture's size in pixels, read from the asset tree.
    static Size oneXSize(const std::string& picture) {
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(picture);
        std::optional<engine::Image> image = engine::Image::decodeFile(path);
        // A picture that cannot be read gives 0 by 0, which the checks on the size then bring to
        // light.
        if (!image) return {0, 0};
        return {static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())};
    }
    std::unique_ptr<GameSession> session = std::make_unique<GameSession>();
};

// The design size must be the same for both windows; what changes with the window is the density.
TEST_P(PictureDensityGameTest, TheDesignSizeOfTheLayoutsDecidesTheDensity) {
    EXPECT_EQ(engine::TextureCache::getInstance()->getDesignSize(), kTovoDesignSize);
}

TEST_P(PictureDensityGameTest, ASpriteUsesThePictureForTheWindowAndKeepsItsSize) {
    const DensityCase& c = GetParam();
    const std::string picture = "kaichang/start.png";
    const Size points = oneXSize(picture);
    ASSERT_GT(points.width, 0) << picture;
    auto sprite = engine::Sprite::create(picture);
    ASSERT_NE(sprite->getTexture(), nullptr);
    // Read from the picture for the window's density, and on this software renderer given the
    // pixels a layout's fitting draws it with, so a sprite at its layout's scale is a 1:1 copy.
    EXPECT_EQ(sprite->getTexture()->getContentScale(), static_cast<float>(c.density));
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), std::lround(points.width * TovoScreenFit::smallScale()));
    EXPECT_EQ(sprite->getTexture()->getPixelsHigh(), std::lround(points.height * TovoScreenFit::smallScale()));
    EXPECT_EQ(sprite->getContentSize(), points);
}

// The expected size comes from the 1x file of whatever picture the layout gave the sprite, so new
// artwork needs no change here.
TEST_P(PictureDensityGameTest, ALayoutsSpritesMeasureAsAtOneX) {
    const DensityCase& c = GetParam();
    auto root = TovoReaderManager::getNodeFromStudio("kaichang.csb", ALIGN_CENTER, SCALE_SMALL);
    ASSERT_NE(root, nullptr);
    int seen = 0;
    for (const char* name : {"juese", "bingqilin", "start"}) {
        auto* sprite = dynamic_cast<engine::Sprite*>(root->getChildByName(name));
        ASSERT_NE(sprite, nullptr) << name;
        ASSERT_NE(sprite->getTexture(), nullptr) << name;
        EXPECT_EQ(sprite->getContentSize(), oneXSize(sprite->getPictureName())) << name;
        EXPECT_EQ(sprite->getTexture()->getContentScale(), static_cast<float>(c.density)) << name;
        ++seen;
    }
    EXPECT_EQ(seen, 3);
}

// The last argument names the tests after the cases. GoogleTest wants letters, digits and
// underscores there, as in design_1024x680.
INSTANTIATE_TEST_SUITE_P(Windows, PictureDensityGameTest,
                         ::testing::Values(DensityCase{"design_1024x680", {1024, 680}, 1},
                                           DensityCase{"large_2160x1080", {2160, 1080}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

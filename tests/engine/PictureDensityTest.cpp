// Sharp pictures for large windows: the 1.25x rule, NAME@2x.png with the size of its 1x
// picture in points, the fallback to 1x, and the renderer's source rectangles in points.
#include <cmath>
#include <string>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
// With this size the dense pictures start above 1280 × 850, which is 1.25 times each side.
constexpr Size kDesign{1024, 680};
// The ratios are 2160 / 1024 = 2.11 and 1080 / 680 = 1.59, so the smaller one passes 1.25 too.
constexpr Size kLargeWindow{2160, 1080};

// side × side: red top-left, green top-right, blue bottom-left, white bottom-right.
Image quadrants(int side) {
    // Row 0 is the top row of the image, while positions on screen count upwards; the drawing
    // tests below rely on this difference. Four distinct colours make a flipped or shifted picture
    // visible.
    Image image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool top = y < side / 2, left = x < side / 2;
            HeadlessFixture::put(image, x, y, top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite));
        }
    return image;
}

struct WindowCase {
    const char* name;
    Size window;
    float density;
};

// GoogleTest finds this by argument type and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class DensityRuleTest : public ::testing::TestWithParam<WindowCase> {};

// Both sides have to be large enough. A 2400 × 800 window is 2.34 times as wide but only 800 / 680
// = 1.18 times as high, so it keeps density 1.
TEST_P(DensityRuleTest, TheSmallerRatioToTheDesignSizeMustPassOnePointTwoFive) {
    const WindowCase& c = GetParam();
    EXPECT_EQ(TextureCache::densityForWindow(c.window, kDesign), c.density) << c.name;
}

// The comparison is strict: 1280 × 850 is exactly 1.25 on both sides and stays at 1, while 1300 ×
// 860 gives 1.27 and 1.26 and gets 2. The names become parts of test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, DensityRuleTest,
    ::testing::Values(WindowCase{"design", {1024, 680}, 1}, WindowCase{"exactly_1_25", {1280, 850}, 1},
                      WindowCase{"phone_1334x750_only_wide", {1334, 750}, 1},
                      WindowCase{"wide_but_short_2400x800", {2400, 800}, 1},
                      WindowCase{"just_above_both", {1300, 860}, 2}, WindowCase{"tablet_2048x1536", {2048, 1536}, 2},
                      WindowCase{"large_2160x1080", {2160, 1080}, 2}, WindowCase{"wide_2400x1080", {2400, 1080}, 2},
                      WindowCase{"small_800x600", {800, 600}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureNameTest, TheDenseNameSitsBeforeTheExtension) {
    EXPECT_EQ(TextureCache::nameAtDensity("3/1/egg.png", 2), "3/1/egg@2x.png");
    EXPECT_EQ(TextureCache::nameAtDensity("3/1/egg.png", 1), "3/1/egg.png");
    // The dot belongs to a folder, not to an extension, so the suffix goes at the very end of the
    // name.
    EXPECT_EQ(TextureCache::nameAtDensity("dir.v2/egg", 2), "dir.v2/egg@2x");
}

TEST(TextureRectTest, PointsBecomePixelsAtTheTexturesDensity) {
    Texture texture(40, 20, true);
    EXPECT_EQ(texture.getContentSize(), Size(40, 20));
    EXPECT_EQ(texture.toPixels(Rect(1, 2, 3, 4)).size, Size(3, 4));
    texture.setContentScale(2);
    // Content size is pixels divided by the scale, 40 / 2 by 20 / 2, while toPixels multiplies
    // origin and size by it.
    EXPECT_EQ(texture.getContentSize(), Size(20, 10));
    const Rect pixels = texture.toPixels(Rect(1, 2, 3, 4));
    EXPECT_EQ(pixels.origin, Vec2(2, 4));
    EXPECT_EQ(pixels.size, Size(6, 8));
    texture.setContentScale(0);  // nonsense is ignored
    // The earlier scale stays in force; dividing the pixel size by 0 would give no usable content
    // size.
    EXPECT_EQ(texture.getContentScale(), 2);
}

class PictureDensityTest : public HeadlessFixture {
protected:
    // The same picture at 1x (20 × 20) and 2x (40 × 40).
    std::string writeBoth() {
        // Only the 1x name is returned, as callers ask for pictures by that name and leave the
        // choice of the dense file to the cache.
        writePicture("quad@2x.png", quadrants(40));
        return writePicture("quad.png", quadrants(20));
    }
};

// On this software renderer a picture gets the pixels it is drawn with at the window's fitting
// scale (2160 x 1080 fits the design at 1080 / 680): 20 points are 32 pixels.
const int kFittedPixels = static_cast<int>(std::lround(20 * kLargeWindow.height / 680));

TEST_F(PictureDensityTest, ALargeWindowLoadsTheDensePictureAtItsOneXSizeInPoints) {
    const std::string name = writeBoth();
    director()->setWinSize(kLargeWindow);
    auto sprite = Sprite::create(name);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), kFittedPixels);
    EXPECT_EQ(sprite->getTexture()->getContentScale(), 2);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    EXPECT_EQ(sprite->getTextureRect().size, Size(20, 20));
}

TEST_F(PictureDensityTest, ASmallWindowKeepsTheOneXPicture) {
    const std::string name = writeBoth();
    auto sprite = Sprite::create(name);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 20);
    EXPECT_EQ(sprite->getTexture()->getContentScale(), 1);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
}

TEST_F(PictureDensityTest, AMissingDensePictureFallsBackToOneXWithoutALogLine) {
    const std::string name = writePicture("lone.png", quadrants(20));
    director()->setWinSize(kLargeWindow);
    ::testing::internal::CaptureStderr();
    auto sprite = Sprite::create(name);
    // An absent dense file is a normal case, so the attempt to find it must leave nothing on
    // stderr.
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getContentScale(), 1);
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    EXPECT_EQ(log, "");
}

// A test's or a mod's own picture is not swapped for a 2x file of the same name elsewhere.
TEST_F(PictureDensityTest, OnlyADensePictureBesideTheOneXOneIsUsed) {
    const std::filesystem::path other = scratch / "other";
    std::filesystem::create_directories(other);
    ASSERT_TRUE(quadrants(40).writeFile((other / "near@2x.png").string()));
    FileUtils::getInstance()->addSearchPath(other.string());
    const std::string name = writePicture("near.png", quadrants(20));
    director()->setWinSize(kLargeWindow);
    auto sprite = Sprite::create(name);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getContentScale(), 1);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), kFittedPixels);  // the 1x one, enlarged
}

// At exactly twice the design size the dense picture is already drawn 1:1: kept as read.
TEST_F(PictureDensityTest, AtTwiceTheDesignSizeTheDensePictureIsKeptAsRead) {
    const std::string name = writeBoth();
    director()->setWinSize(Size(2048, 1360));
    auto sprite = Sprite::create(name);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 40);
    EXPECT_EQ(sprite->getTexture()->getContentScale(), 2);
}

// The resampled picture measures in points as the 1x one does, and the renderer's source
// rectangles in points land on its own pixels.
TEST_F(PictureDensityTest, AResampledPictureKeepsItsPointsAndItsSourceRectangles) {
    const std::string name = writeBoth();
    director()->setWinSize(kLargeWindow);
    RefPtr<Texture> texture = TextureCache::getInstance()->addImage(name);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(20, 20));
    const Rect half = texture->toPixels(Rect(10, 0, 10, 20));
    EXPECT_FLOAT_EQ(half.origin.x, kFittedPixels / 2.0f);
    EXPECT_FLOAT_EQ(half.size.width, kFittedPixels / 2.0f);
    EXPECT_FLOAT_EQ(half.size.height, static_cast<float>(kFittedPixels));
}

TEST_F(PictureDensityTest, TheCacheReadsAPictureAgainWhenTheWindowWantsAnotherDensity) {
    const std::string name = writeBoth();
    TextureCache* cache = TextureCache::getInstance();
    // Holding a reference keeps the first texture valid after the cache has replaced it, so both
    // can be compared below.
    RefPtr<Texture> small = cache->addImage(name);
    director()->setWinSize(kLargeWindow);
    RefPtr<Texture> large = cache->addImage(name);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(small->getContentScale(), 1);
    EXPECT_EQ(large->getContentScale(), 2);
    // With the window unchanged, the same name gives the same object and nothing is read again.
    EXPECT_EQ(cache->addImage(name).get(), large.get());
    // The new density replaces the old entry under the same name instead of adding a second one.
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(PictureDensityTest, TexturesFromImagesHaveOnePixelPerPoint) {
    director()->setWinSize(kLargeWindow);
    // An image made in memory has no denser twin, so 8 pixels stay 8 points even in a large
    // window.
    auto texture = renderer().createTexture(quadrants(8));
    EXPECT_EQ(texture->getContentScale(), 1);
    EXPECT_EQ(Sprite::createWithTexture(texture.get())->getContentSize(), Size(8, 8));
}

// The dense picture drawn on the (small, real) window covers the same points as the 1x one.
TEST_F(PictureDensityTest, ADensePictureDrawsOverTheSamePoints) {
    const std::string name = writeBoth();
    director()->setWinSize(kLargeWindow);
    auto sprite = Sprite::create(name);
    // The sprite is centred here, so its 20 points span x from 90 to 110 and y from 65 to 85. The
    // four colour samples lie 8 points from the centre, well inside their quarters.
    sprite->setPosition(100, 75);
    scene->addChild(sprite.get());
    const Image shot = frame();
    EXPECT_PRED2(near, at(shot, 92, 83), kRed);
    EXPECT_PRED2(near, at(shot, 108, 83), kGreen);
    EXPECT_PRED2(near, at(shot, 92, 67), kBlue);
    EXPECT_PRED2(near, at(shot, 108, 67), kWhite);
    // Two points above the top edge. Drawn at its pixel size, the picture would reach up to 95 and
    // cover this spot.
    EXPECT_PRED2(near, at(shot, 100, 87), kBlack);  // 20 points tall, not 40
    EXPECT_PRED2(near, at(shot, 112, 75), kBlack);
}

// A part of a dense picture, given in points, shows the same part as it does at 1x.
TEST_F(PictureDensityTest, ATextureRectInPointsPicksTheSamePartAtBothDensities) {
    const std::string name = writeBoth();
    // The first size loads the 1x picture and the second the 2x one, and the same rectangle must
    // work for both.
    for (const Size window : {Size{200, 150}, kLargeWindow}) {
        director()->setWinSize(window);
        auto sprite = Sprite::create(name);
        // The rectangle counts from the top left of the picture. At density 2 it has to become 20,
        // 0, 20, 20 in pixels; used unscaled, it would cut from the red quarter.
        sprite->setTextureRect(Rect(10, 0, 10, 10));  // the green quarter
        sprite->setPosition(100, 75);
        scene->addChild(sprite.get());
        const Image shot = frame();
        EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
        EXPECT_PRED2(near, at(shot, 97, 72), kGreen) << window.width;
        EXPECT_PRED2(near, at(shot, 103, 78), kGreen) << window.width;
        EXPECT_PRED2(near, at(shot, 100, 82), kBlack) << window.width;
        // Otherwise the sprite of the first pass would still be drawn at the same spot in the
        // second and could hide a wrong picture.
        sprite->removeFromParent();
    }
}

}  // namespace

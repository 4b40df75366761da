// The bite: a hard-edged disc of alpha cleared out of the picture being eaten, rows
// counted from the top, nothing outside the picture, and a texture made from the result.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/kitchen/ShowView.h"
#include "game/kitchen/TovoEatManager.h"
#include "tests/support/GameFixture.h"

using engine::Image;
using engine::Vec2;

namespace {

// Every pixel opaque, its colour telling where it is: red the column, green the row.
Image numberedPicture(int w, int h) {
    Image picture(w, h);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = picture.getData() + (static_cast<std::size_t>(row) * w + x) * 4;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(row);
            p[2] = 200;
            p[3] = 255;
        }
    return picture;
}

std::uint8_t alphaAt(const Image& picture, int x, int row) {
    return picture.getData()[(static_cast<std::size_t>(row) * picture.getWidth() + x) * 4 + 3];
}

// (column, row from the top) of every transparent pixel.
std::set<std::pair<int, int>> clearedPixels(const Image& picture) {
    std::set<std::pair<int, int>> cleared;
    for (int row = 0; row < picture.getHeight(); ++row)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (alphaAt(picture, x, row) == 0) cleared.insert({x, row});
    return cleared;
}

struct DiscCase {
    const char* name;
    int width, height;
    Vec2 at;  // picture pixels, y up from the bottom edge
    int radius;
    std::set<std::pair<int, int>> cleared;  // (column, row from the top)
};

void PrintTo(const DiscCase& c, std::ostream* os) { *os << c.name; }

class BiteDiscTest : public ::testing::TestWithParam<DiscCase> {};

TEST_P(BiteDiscTest, ClearsExactlyThePixelsStrictlyInsideTheDisc) {
    const DiscCase& c = GetParam();
    Image picture = numberedPicture(c.width, c.height);
    const Image before = picture;
    const int count = TovoEatManager::biteDisc(picture, c.at, c.radius);
    EXPECT_EQ(clearedPixels(picture), c.cleared);
    EXPECT_EQ(count, static_cast<int>(c.cleared.size()));
    // Only alpha changes: the colour of a bitten pixel stays.
    for (std::size_t i = 0; i < picture.getDataSize(); ++i) {
        if (i % 4 == 3) continue;
        ASSERT_EQ(picture.getData()[i], before.getData()[i]) << "byte " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bites, BiteDiscTest,
    ::testing::Values(
        // Radius 2 at (4, 4): the 3 x 3 block around it (rows 9 - y); (2, 4) lies exactly
        // on the edge and stays.
        DiscCase{"EdgePixelsStay", 9, 9, {4, 4}, 2,
                 {{3, 4}, {4, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}, {3, 6}, {4, 6}, {5, 6}}},
        // Near the sprite's bottom edge: the last two rows of the picture.
        DiscCase{"RowsCountFromTheTop", 4, 10, {1.5f, 1.5f}, 1, {{1, 8}, {2, 8}, {1, 9}, {2, 9}}},
        // y = 0 is just below the picture: only y = 1, the bottom row, is bitten.
        DiscCase{"RowZeroIsBelowThePicture", 5, 10, {2, 0.2f}, 1, {{2, 9}}},
        // y = H is the top row; y = H + 1 is above the picture.
        DiscCase{"TheTopRowIsYEqualsHeight", 5, 10, {2, 10.5f}, 1, {{2, 0}}},
        DiscCase{"ColumnsLeftOfThePictureAreSkipped", 6, 10, {-0.5f, 5}, 2,
                 {{0, 4}, {0, 5}, {0, 6}, {1, 4}, {1, 5}, {1, 6}}},
        // Column 6 would be inside the disc but is past the last column, 5.
        DiscCase{"ColumnsRightOfThePictureAreSkipped", 6, 10, {6.5f, 5}, 2, {{5, 4}, {5, 5}, {5, 6}}},
        DiscCase{"ADiscBesideThePictureClearsNothing", 6, 10, {-40, 5}, 3, {}},
        DiscCase{"ARadiusOfZeroClearsNothing", 6, 10, {3, 5}, 0, {}}),
    [](const ::testing::TestParamInfo<DiscCase>& info) { return std::string(info.param.name); });

TEST(BiteDisc, PixelsAlreadyTransparentStayTransparentAndAreNotCountedAgain) {
    Image picture = numberedPicture(40, 40);
    const int first = TovoEatManager::biteDisc(picture, {20, 20}, 6);
    const int second = TovoEatManager::biteDisc(picture, {23, 20}, 6);
    const auto cleared = clearedPixels(picture);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_LT(second, first) << "the overlap was eaten by the first bite";
    EXPECT_EQ(static_cast<int>(cleared.size()), first + second);
    EXPECT_EQ(TovoEatManager::biteDisc(picture, {20, 20}, 6), 0);
}

TEST(BiteDisc, ABiteOfRadius50IsAsRoundAsADisc) {
    Image picture = numberedPicture(200, 200);
    const int count = TovoEatManager::biteDisc(picture, {100, 100}, 50);
    EXPECT_NEAR(count, 3.14159 * 50 * 50, 160);
    // Across the middle row the disc is 99 pixels wide: x 51..149.
    EXPECT_NE(alphaAt(picture, 50, 100), 0);
    EXPECT_EQ(alphaAt(picture, 51, 100), 0);
    EXPECT_EQ(alphaAt(picture, 149, 100), 0);
    EXPECT_NE(alphaAt(picture, 150, 100), 0);
}

TEST(BiteDisc, PointsThatAreNotNumbersOrFarAwayClearNothing) {
    Image picture = numberedPicture(8, 8);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    for (Vec2 at : {Vec2{nan, 4}, Vec2{4, nan}, Vec2{huge, 4}, Vec2{-huge, -huge}})
        EXPECT_EQ(TovoEatManager::biteDisc(picture, at, 3), 0);
    EXPECT_TRUE(clearedPixels(picture).empty());
}

struct RadiusCase {
    float rootScale;
    int radius;
};

class BiteRadiusTest : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(BiteRadiusTest, IsFiftyTimesTheLayoutScaleTruncated) {
    EXPECT_EQ(ShowView::biteRadiusFor(GetParam().rootScale), GetParam().radius);
}

INSTANTIATE_TEST_SUITE_P(Scales, BiteRadiusTest,
                         ::testing::Values(RadiusCase{1.0f, 50}, RadiusCase{0.99f, 49},
                                           RadiusCase{1080.0f / 680.0f, 79}, RadiusCase{0.5f, 25},
                                           RadiusCase{0.019f, 0}),
                         [](const ::testing::TestParamInfo<RadiusCase>& info) {
                             return "Scale" + std::to_string(static_cast<int>(std::lround(info.param.rootScale * 1000)));
                         });

// The manager with a sprite on the screen: the touch is taken into the sprite's space.
class EatManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        stage = engine::Node::create();
        engine::Director::getInstance()->getRunningScene()->addChild(stage.get());
    }
    void TearDown() override {
        stage->removeFromParent();
        GameFixture::TearDown();
    }

    // A 100 x 80 picture shown at (300, 200) scaled by 2, anchored at its bottom-left.
    void showPicture() {
        Image picture = numberedPicture(100, 80);
        auto texture = engine::Director::getInstance()->getRenderer()->createTexture(picture);
        sprite = engine::Sprite::createWithTexture(texture.get());
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(300, 200);
        sprite->setScale(2);
        stage->addChild(sprite.get());
        TovoEatManager::getInstance()->setPicture(std::move(picture));
        TovoEatManager::getInstance()->setSprite(sprite.get());
    }

    engine::RefPtr<engine::Node> stage;
    engine::RefPtr<engine::Sprite> sprite;
};

TEST_F(EatManagerTest, ABiteAtAWorldPointClearsThePictureThereAndShowsANewTexture) {
    showPicture();
    engine::RefPtr<engine::Texture> oldTexture = sprite->getTexture();
    // World (340, 260) is sprite point (20, 30): column 20, row 80 - 30 = 50.
    TovoEatManager::getInstance()->onClickAt({340, 260}, 3);
    const Image& picture = TovoEatManager::getInstance()->getPicture();
    EXPECT_EQ(alphaAt(picture, 20, 50), 0);
    EXPECT_EQ(alphaAt(picture, 20, 53), 255);
    EXPECT_EQ(alphaAt(picture, 20, 48), 0);
    EXPECT_NE(sprite->getTexture(), oldTexture.get());
    EXPECT_EQ(oldTexture->getReferenceCount(), 1u) << "the sprite let go of the old texture";
    EXPECT_EQ(sprite->getContentSize().width, 100);
    EXPECT_EQ(sprite->getContentSize().height, 80);
}

TEST_F(EatManagerTest, ABiteLiftedOutsideThePictureClearsNoPixel) {
    showPicture();
    TovoEatManager::getInstance()->onClickAt({100, 100}, 20);
    TovoEatManager::getInstance()->onClickAt({900, 600}, 20);
    EXPECT_TRUE(clearedPixels(TovoEatManager::getInstance()->getPicture()).empty());
}

TEST_F(EatManagerTest, WithoutAPictureABiteDoesNothing) {
    TovoEatManager::getInstance()->onClickAt({340, 260}, 3);
    EXPECT_EQ(TovoEatManager::getInstance()->getSprite(), nullptr);
    EXPECT_TRUE(TovoEatManager::getInstance()->getPicture().empty());
}

TEST_F(EatManagerTest, ReleaseLetsGoOnlyOfItsOwnSprite) {
    showPicture();
    auto other = engine::Sprite::create();
    TovoEatManager::getInstance()->release(other.get());
    EXPECT_EQ(TovoEatManager::getInstance()->getSprite(), sprite.get());
    const std::uint32_t held = sprite->getReferenceCount();
    TovoEatManager::getInstance()->release(sprite.get());
    EXPECT_EQ(TovoEatManager::getInstance()->getSprite(), nullptr);
    EXPECT_EQ(sprite->getReferenceCount(), held - 1);
    EXPECT_TRUE(TovoEatManager::getInstance()->getPicture().empty());
}

// A game started afresh in one process holds no picture or sprite of the one before
// (its texture would outlive the renderer that made it).
TEST_F(EatManagerTest, TheGamesResetLetsGoOfThePictureAndTheSprite) {
    showPicture();
    tovoResetGame();
    EXPECT_EQ(TovoEatManager::getInstance()->getSprite(), nullptr);
    EXPECT_TRUE(TovoEatManager::getInstance()->getPicture().empty());
}

}  // namespace

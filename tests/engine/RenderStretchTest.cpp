// What the software renderer does to save stretching work every frame: a picture drawn at
// one scale frame after frame gets pixels of its drawn size and looks the same; a stretch
// past the window's edge still reaches the edge; a plain rectangle of colour is a fill; a
// render texture drawn shrunk keeps its own pixels and shows what is drawn into it later; a
// background stretched past the window keeps only what the window shows, and its own pixels
// again when it is drawn elsewhere.

#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class RenderStretchTest : public HeadlessFixture {
protected:
    // 8 x 8: red on the left half, blue on the right.
    RefPtr<Sprite> halves(const std::string& name = "halves.png") {
        Image image = solid(8, 8, kRed);
        for (int y = 0; y < 8; ++y)
            for (int x = 4; x < 8; ++x) put(image, x, y, kBlue);
        return Sprite::create(writePicture(name, image));
    }
};

TEST_F(RenderStretchTest, APictureStretchedSteadilyGetsItsDrawnSizeAndLooksTheSame) {
    auto sprite = halves();
    sprite->setScale(5);  // 40 x 40 points around (100, 75)
    sprite->setPosition(100, 75);
    scene->addChild(sprite.get());
    const Image first = frame();
    for (int i = 0; i < 4; ++i) frame();
    const Image later = frame();
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 40);
    EXPECT_EQ(sprite->getTexture()->getContentSize(), Size(8, 8));
    for (const Vec2 p : {Vec2{85, 75}, Vec2{115, 75}, Vec2{82, 58}, Vec2{118, 92}})
        EXPECT_PRED2(near, at(later, p.x, p.y), at(first, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_PRED2(near, at(later, 85, 75), kRed);
    EXPECT_PRED2(near, at(later, 115, 75), kBlue);
}

// Two stretches that together hold more than a window of pixels get their copies in two
// frames, the larger share of the work each frame instead of both at once, and look the same.
TEST_F(RenderStretchTest, CopiesOfMoreThanAWindowOfPixelsAreMadeOverTwoFrames) {
    auto left = halves("left.png"), right = halves("right.png");
    for (Sprite* s : {left.get(), right.get()}) {
        s->setScale(16);  // 128 x 128 pixels: two hold more than the 200 x 150 window
        scene->addChild(s);
    }
    left->setPosition(60, 75);
    right->setPosition(140, 75);
    const Image first = frame();
    frame();
    frame();
    const Image fourth = frame();  // three steady frames: the first copy is made
    const int madeAfterFour = (left->getTexture()->getPixelsWide() == 128) + (right->getTexture()->getPixelsWide() == 128);
    EXPECT_EQ(madeAfterFour, 1);
    const Image fifth = frame();
    EXPECT_EQ(left->getTexture()->getPixelsWide(), 128);
    EXPECT_EQ(right->getTexture()->getPixelsWide(), 128);
    for (const Image* later : {&fourth, &fifth})
        for (const Vec2 p : {Vec2{10, 75}, Vec2{50, 20}, Vec2{110, 130}, Vec2{150, 75}, Vec2{190, 140}})
            EXPECT_PRED2(near, at(*later, p.x, p.y), at(first, p.x, p.y)) << p.x << "," << p.y;
}

// Drawn at changing scales (a pulsing button) it keeps its own pixels.
TEST_F(RenderStretchTest, APictureDrawnAtChangingScalesKeepsItsPixels) {
    auto sprite = halves();
    sprite->setPosition(100, 75);
    scene->addChild(sprite.get());
    for (int i = 0; i < 6; ++i) {
        sprite->setScale(3.0f + i * 0.5f);
        frame();
    }
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 8);
}

TEST_F(RenderStretchTest, AStretchPastTheEdgeStillCoversTheLastColumnAndRow) {
    auto sprite = Sprite::create(writePicture("red.png", solid(8, 8, kRed)));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(150.3f, -20.7f);
    sprite->setScale(13.7f);  // 109.6 points: far past the right and the bottom edge
    scene->addChild(sprite.get());
    const Image shot = frame();
    EXPECT_PRED2(near, at(shot, kWidth - 1, 40), kRed);
    EXPECT_PRED2(near, at(shot, 160, 0), kRed);
    EXPECT_PRED2(near, at(shot, 149, 40), kBlack);  // and nothing left of it
}

TEST_F(RenderStretchTest, ATranslucentColourLayerDimsTheWholeWindow) {
    auto sprite = Sprite::create(writePicture("white.png", solid(kWidth, kHeight, {255, 255, 255, 255})));
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite.get());
    auto dim = ColorLayer::create(Color4B{0, 0, 0, 128});
    scene->addChild(dim.get());
    const Image shot = frame();
    for (const Vec2 p : {Vec2{0, 0}, Vec2{kWidth - 1, kHeight - 1}, Vec2{100, 75}})
        EXPECT_PRED3(nearWithin, at(shot, p.x, p.y), (Color4B{127, 127, 127, 255}), 2) << p.x << "," << p.y;
}

// A render texture is drawn into and read back at its own size: a steady stretch of it is a
// copy beside it, and drawing into it again must show at once, not the copy of before.
TEST_F(RenderStretchTest, ARenderTextureDrawnShrunkShowsWhatIsDrawnIntoItLater) {
    auto target = RenderTexture::create(40, 40);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(1, 0, 0, 1);
    target->end();
    target->setScale(0.5f);
    target->setPosition(100, 75);
    scene->addChild(target.get());
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_PRED2(near, at(frame(), 100, 75), kRed);

    target->beginWithClear(0, 0, 1, 1);
    target->end();
    EXPECT_PRED2(near, at(frame(), 100, 75), kBlue);
    for (int i = 0; i < 5; ++i) frame();
    const Image later = frame();
    EXPECT_PRED2(near, at(later, 100, 75), kBlue);
    EXPECT_PRED2(near, at(later, 109, 84), kBlue);  // the copy covers the whole 20 x 20
    EXPECT_PRED2(near, at(later, 112, 75), kBlack);

    EXPECT_EQ(target->getTexture()->getPixelsWide(), 40);
    const Image back = target->newImage();
    ASSERT_EQ(back.getWidth(), 40);
    EXPECT_PRED2(near, at(back, 39, 39), kBlue);
}

// Larger than the window once stretched, as the backgrounds that cover it: only the part the
// window shows is kept, every frame looks exactly as the first, and a draw elsewhere reads the
// picture again and looks as a picture drawn there for the first time.
struct PastTheWindow {
    const char* name;
    std::uint8_t alpha;
};

class RenderShownPartTest : public RenderStretchTest, public ::testing::WithParamInterface<PastTheWindow> {
protected:
    // Every pixel its own, so a sampling shifted by one texel shows.
    std::string pattern(const std::string& name) {
        return writePicture(name, HeadlessFixture::pattern(kWidth, kHeight, GetParam().alpha));
    }
    static sdl::SdlTexture* backendOf(Sprite* sprite) { return dynamic_cast<sdl::SdlTexture*>(sprite->getTexture()); }
};

TEST_P(RenderShownPartTest, AStretchPastTheWindowKeepsWhatTheWindowShowsAndLooksTheSame) {
    auto sprite = Sprite::create(pattern("cover.png"));
    sprite->setScale(1.7f);
    sprite->setPosition(93.6f, 80.3f);  // past every edge
    scene->addChild(sprite.get());
    const Image first = frame();
    for (int i = 0; i < 4; ++i) frame();
    const Image later = frame();
    ASSERT_NE(backendOf(sprite.get()), nullptr);
    EXPECT_TRUE(backendOf(sprite.get())->keepsOnlyShownPart());
    // The window and two texels around it (a texel is 1.7 pixels).
    EXPECT_GE(sprite->getTexture()->heldBytes(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    EXPECT_LE(sprite->getTexture()->heldBytes(), static_cast<std::size_t>(kWidth + 8 * 1.7) * (kHeight + 8 * 1.7) * 4);
    EXPECT_EQ(sprite->getTexture()->getContentSize(), Size(kWidth, kHeight));
    EXPECT_TRUE(same(first, later));

    // Moved: the picture's pixels again, drawn as a fresh copy of it is drawn there.
    sprite->setPosition(101.2f, 71.9f);
    const Image moved = frame();
    EXPECT_FALSE(backendOf(sprite.get())->keepsOnlyShownPart());
    sprite->removeFromParent();
    auto fresh = Sprite::create(pattern("cover-again.png"));
    fresh->setScale(1.7f);
    fresh->setPosition(101.2f, 71.9f);
    scene->addChild(fresh.get());
    EXPECT_TRUE(same(moved, frame()));
}

// Drawn twice a frame, at two places, it keeps its pixels: no one part is what is shown.
TEST_P(RenderShownPartTest, AStretchDrawnTwiceAFrameKeepsItsPixels) {
    const std::string name = pattern("twice.png");
    auto left = Sprite::create(name), right = Sprite::create(name);
    for (Sprite* s : {left.get(), right.get()}) {
        s->setScale(1.7f);
        scene->addChild(s);
    }
    left->setPosition(80, 75);
    right->setPosition(120, 75);
    const Image first = frame();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(backendOf(left.get())->keepsOnlyShownPart());
    EXPECT_TRUE(same(first, frame()));
}

INSTANTIATE_TEST_SUITE_P(Pictures, RenderShownPartTest,
                         ::testing::Values(PastTheWindow{"opaque", 255}, PastTheWindow{"translucent", 160}),
                         [](const ::testing::TestParamInfo<PastTheWindow>& info) { return info.param.name; });

}  // namespace

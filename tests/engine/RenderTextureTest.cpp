// Render textures: what is drawn in comes back with the top row first, shows the same way
// up on screen, and is written as PNG or JPEG by the path's extension only.
#include <fstream>

#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

// Paints known pictures into off-screen textures and checks the bytes read back, the look on
// screen and the saved files. Painting goes between begin() or beginWithClear() and end(), and the
// pixels are read after end(). Content is drawn by calling visit() on a sprite directly, so it
// need not be in the scene. Several tests start from the same texture, with one red corner that
// gives away a flip.
constexpr Color4B kRed{255, 0, 0, 255};

class RenderTextureTest : public HeadlessFixture {
protected:
    // A 40 × 30 texture with a red 10 × 10 square in its top-left corner (y up: near y = 30).
    RefPtr<RenderTexture> paintedTopLeft() {
        auto rt = RenderTexture::create(40, 30);
        // An ASSERT would not compile here, because it returns without a value and this method
        // returns a pointer.
        EXPECT_NE(rt, nullptr);
        auto square = Sprite::create(writePicture("red.png", solid(10, 10, kRed)));
        square->setAnchorPoint({0, 1});
        square->setPosition(0, 30);
        // Clearing to alpha 0 lets a test tell unpainted pixels from painted ones by alpha alone.
        rt->beginWithClear(0, 0, 0, 0);
        // The identity transform makes the sprite's position count in the texture's own points:
        // anchored by its top-left corner at (0, 30), the square covers 0..10 × 20..30.
        square->visit(renderer(), AffineTransform::identity(), 255);
        rt->end();
        return rt;
    }
};

TEST_F(RenderTextureTest, ReadBackStartsWithTheTopRow) {
    auto rt = paintedTopLeft();
    const Image image = rt->newImage();
    ASSERT_EQ(image.getWidth(), 40);
    ASSERT_EQ(image.getHeight(), 30);
    auto pixel = [&](int x, int row) {
        // Four bytes per pixel and 40 pixels per row, top row first: pixel (2, 27) starts at byte
        // (27 × 40 + 2) × 4 = 4328.
        const std::uint8_t* p = image.getData() + (static_cast<std::size_t>(row) * 40 + x) * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(2, 2), kRed);
    // With the rows stored bottom first, the square would fill rows 20..29 and this pixel would be
    // red.
    EXPECT_EQ(pixel(2, 27).a, 0);   // bottom-left stays clear
    EXPECT_EQ(pixel(35, 2).a, 0);   // top-right stays clear
}

TEST_F(RenderTextureTest, ItsSpriteShowsTheTextureTheRightWayUp) {
    auto rt = paintedTopLeft();
    rt->setPosition(100, 75);  // centred: covers x 80..120, y 60..90
    scene->addChild(rt.get());
    const Image shot = frame();
    // The red square lands on 80..90 × 80..90. The next sample, at y = 65, is its mirror image,
    // where an upside-down texture would be red; here the clear texture lets the black window
    // through.
    EXPECT_PRED2(near, at(shot, 85, 85), kRed);
    EXPECT_PRED2(near, at(shot, 85, 65), (Color4B{0, 0, 0, 255}));
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->getSprite()->getTexture(), rt->getTexture());
}

TEST_F(RenderTextureTest, TranslucentPixelsReadBackWithTheirOwnColour) {
    auto rt = RenderTexture::create(8, 8);
    auto glass = Sprite::create(writePicture("glass.png", solid(8, 8, {200, 100, 40, 128})));
    glass->setAnchorPoint({0, 0});
    rt->beginWithClear(0, 0, 0, 0);
    glass->visit(renderer(), AffineTransform::identity(), 255);
    rt->end();
    const Image image = rt->newImage();
    const std::uint8_t* p = image.getData();
    // Colour must come back undimmed: multiplied by its alpha, 200 would read about 100. Alpha is
    // set to 255 on both sides so that this line judges colour only.
    EXPECT_PRED3(nearWithin, (Color4B{p[0], p[1], p[2], 255}), (Color4B{200, 100, 40, 255}), 3);
    EXPECT_NEAR(p[3], 128, 2);
}

TEST_F(RenderTextureTest, BeginKeepsWhatIsThereAndClearReplacesIt) {
    auto rt = paintedTopLeft();
    rt->begin();
    rt->end();
    EXPECT_EQ(rt->newImage().getData()[0], 255);
    // Clear takes channels from 0 to 1 while the image holds bytes, so blue 1 reads back as 255.
    rt->clear(0, 0, 1, 1);
    const Image cleared = rt->newImage();
    EXPECT_EQ(cleared.getData()[0], 0);
    EXPECT_EQ(cleared.getData()[2], 255);
}

// Paints into a render texture while the frame is being drawn.
class Painter : public Node {
public:
    RefPtr<RenderTexture> target;
    // Held here and not added as a child, so the scene's own walk does not draw it to the window.
    // Both pointers must be set before the first frame, as draw() uses them unchecked.
    RefPtr<Node> content;
    void draw(Renderer& renderer, const AffineTransform&, std::uint8_t) override {
        target->beginWithClear(0, 0, 0, 0);
        content->visit(renderer, AffineTransform::identity(), 255);
        target->end();
    }
};

TEST_F(RenderTextureTest, DrawingIntoItMidFrameGivesTheWindowBack) {
    auto painter = makeRef<Painter>();
    painter->target = RenderTexture::create(16, 16);
    painter->content = Sprite::create(writePicture("red.png", solid(10, 10, kRed)));
    painter->content->setPosition(8, 8);
    // Loaded by its bare name, so it depends on the file written a few lines above.
    auto marker = Sprite::create("red.png");
    marker->setPosition(20, 20);
    scene->addChild(painter.get(), 0);
    // The higher z puts the marker after the painter. If end() left drawing aimed at the texture,
    // the marker would be missing from the window.
    scene->addChild(marker.get(), 1);
    const Image shot = frame();
    EXPECT_PRED2(near, at(shot, 20, 20), kRed);
    EXPECT_EQ(painter->target->newImage().getData()[(8 * 16 + 8) * 4], 255);
}

TEST_F(RenderTextureTest, SavesOnlyPngAndJpegByExtension) {
    auto rt = paintedTopLeft();
    // The first two bytes show the real format, since a file could have the right name and the
    // wrong content. Both common JPEG spellings must give the same kind of file.
    const struct {
        const char* file;
        bool written;
        unsigned char magic0, magic1;
    } cases[] = {
        {"out.png", true, 0x89, 'P'},
        {"out.jpg", true, 0xFF, 0xD8},
        {"out.jpeg", true, 0xFF, 0xD8},
        {"out.bmp", false, 0, 0},
        {"out", false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto path = scratch / c.file;
        EXPECT_EQ(rt->saveToFile(path.string()), c.written) << c.file;
        // A refused extension must not leave an empty file behind.
        EXPECT_EQ(std::filesystem::exists(path), c.written) << c.file;
        if (!c.written) continue;
        std::ifstream in(path, std::ios::binary);
        unsigned char head[2] = {};
        in.read(reinterpret_cast<char*>(head), 2);
        EXPECT_EQ(head[0], c.magic0) << c.file;
        EXPECT_EQ(head[1], c.magic1) << c.file;
    }
    // PNG is lossless, so the colour can be compared exactly.
    const auto png = Image::decodeFile((scratch / "out.png").string());
    ASSERT_TRUE(png);
    EXPECT_EQ(png->getData()[0], 255);  // the red square is still top-left in the file
}

TEST_F(RenderTextureTest, RefusesSizesThatCannotBeDrawn) {
    // Bad sizes give null and not an empty texture, so callers have to check the result.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
}

}  // namespace

// A render texture that outlived its renderer's textures (a picture kept from an earlier
// window) is refused as a target: what is drawn for it goes nowhere, not onto the window.
TEST_F(RenderTextureTest, DrawingIntoATargetWithoutItsTextureDrawsNothing) {
    auto picture = Sprite::create(writePicture("red.png", solid(10, 10, kRed)));
    picture->setPosition(20, 20);
    auto stale = renderer().createTexture(solid(4, 4, kRed));  // a texture, but not a target
    renderer().beginFrame();
    ::testing::internal::CaptureStderr();
    renderer().pushTarget(stale.get(), true, Color4B::TRANSPARENT);
    picture->visit(renderer(), AffineTransform::identity(), 255);
    renderer().drawTriangles(nullptr, {{{0, 0}, {0, 0}, kRed}, {{30, 0}, {0, 0}, kRed}, {{30, 30}, {0, 0}, kRed}},
                             {}, BlendMode::Normal);
    renderer().popTarget();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("not a render target"), std::string::npos);
    renderer().endFrame();
    Image shot;
    ASSERT_TRUE(platform.readFrame(shot));
    EXPECT_PRED2(near, at(shot, 20, 20), (Color4B{0, 0, 0, 255}));
    EXPECT_PRED2(near, at(shot, 5, 5), (Color4B{0, 0, 0, 255}));
}

// What the renderer puts on screen: placement by anchor, scale, rotation and flips, the
// skewed path, opacity cascade, tint, z-order and blending, read back from the frame.
#include <vector>

#include "tests/support/ManualClock.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

// Channels are only 0 or 255, so a wrong quadrant cannot pass for the right one within a small
// tolerance. Black is also what a probe expects where nothing was drawn.
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// 20 × 20: red top-left, green top-right, blue bottom-left, white bottom-right.
Image quadrants() {
    Image image(20, 20);
    // Image rows count from the top, so y < 10 is the upper half, while the probes below use
    // screen points with y up.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            HeadlessFixture::put(image, x, y, y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kWhite));
    return image;
}

// A point on screen, y up, and the colour the frame should show there.
struct Probe {
    Vec2 at;
    Color4B expect;
};

// One sprite transform with the points that prove it. Rotation is in degrees and clockwise. The
// name serves in failure messages and, with its punctuation replaced, as the test's suffix.
struct PlacementCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    std::vector<Probe> probes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlacementCase; without it the parameter would be printed as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class PlacementTest : public HeadlessFixture, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, QuadrantsLandWhereTheTransformPutsThem) {
    const PlacementCase& c = GetParam();
    auto sprite = Sprite::create(writePicture("quad.png", quadrants()));
    // Stops here if the picture did not load, before each probe fails for a reason that has
    // nothing to do with placement.
    ASSERT_NE(sprite->getTexture(), nullptr);
    sprite->setPosition(c.position);
    sprite->setAnchorPoint(c.anchor);
    sprite->setScale(c.scaleX, c.scaleY);
    sprite->setRotation(c.rotation);
    scene->addChild(sprite.get());
    const Image shot = frame();
    for (const Probe& p : c.probes)
        EXPECT_PRED2(near, at(shot, p.at.x, p.at.y), p.expect) << c.name << " at (" << p.at.x << ", " << p.at.y << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Sprite, PlacementTest,
    ::testing::Values(
        PlacementCase{"centred", {100, 75}, {0.5f, 0.5f}, 1, 1, 0,
                      {{{95, 80}, kRed}, {{105, 80}, kGreen}, {{95, 70}, kBlue}, {{105, 70}, kWhite},
                       {{111, 75}, kBlack}, {{100, 86}, kBlack}}},
        PlacementCase{"bottom-left anchor, doubled", {10, 10}, {0, 0}, 2, 2, 0,
                      {{{15, 45}, kRed}, {{45, 45}, kGreen}, {{15, 15}, kBlue}, {{45, 15}, kWhite},
                       {{8, 30}, kBlack}, {{52, 30}, kBlack}, {{30, 52}, kBlack}}},
        PlacementCase{"top-right anchor", {100, 75}, {1, 1}, 1, 1, 0,
                      {{{85, 70}, kRed}, {{95, 60}, kWhite}, {{103, 70}, kBlack}}},
        PlacementCase{"quarter turn clockwise", {100, 75}, {0.5f, 0.5f}, 1, 1, 90,
                      {{{105, 80}, kRed}, {{105, 70}, kGreen}, {{95, 80}, kBlue}, {{95, 70}, kWhite}}},
        PlacementCase{"half turn", {100, 75}, {0.5f, 0.5f}, 1, 1, 180,
                      {{{105, 70}, kRed}, {{95, 70}, kGreen}, {{105, 80}, kBlue}, {{95, 80}, kWhite}}},
        PlacementCase{"mirrored in x", {100, 75}, {0.5f, 0.5f}, -1, 1, 0,
                      {{{105, 80}, kRed}, {{95, 80}, kGreen}, {{105, 70}, kBlue}, {{95, 70}, kWhite}}},
        PlacementCase{"mirrored in y", {100, 75}, {0.5f, 0.5f}, 1, -1, 0,
                      {{{95, 70}, kRed}, {{105, 70}, kGreen}, {{95, 80}, kBlue}, {{105, 80}, kWhite}}},
        PlacementCase{"wide and rotated", {100, 75}, {0.5f, 0.5f}, 3, 1, 90,
                      {{{105, 100}, kRed}, {{95, 50}, kWhite}, {{100, 107}, kBlack}, {{112, 75}, kBlack}}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
        // Test names may hold only letters, digits and underscores: "bottom-left anchor, doubled"
        // becomes "bottom_left_anchor__doubled". Names must still differ after this, or the suite
        // cannot register them. The cast to unsigned char is needed because isalnum is undefined
        // for negative values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

using RenderPixelTest = HeadlessFixture;

TEST_F(RenderPixelTest, SkewedQuadFollowsTheTransformedCorners) {
    // A rotated child under a stretched parent is a skewed quad: copies cannot draw it.
    auto parent = Node::create();
    // The stretch applies after the child's rotation, which is what makes the corners lose their
    // right angles; both on one node would give a plain rotated rectangle.
    parent->setScale(2.0f, 1.0f);
    parent->setPosition(100, 75);
    auto sprite = Sprite::create(writePicture("quad.png", quadrants()));
    sprite->setRotation(45);
    parent->addChild(sprite.get());
    scene->addChild(parent.get());
    const Image shot = frame();
    // Probe points come from the sprite's own transform, so the test checks that the drawing
    // agrees with the scene graph. Local points count from the picture's bottom-left corner: (5,
    // 15) is the middle of the red quadrant and lands near (100, 82), while (15, 15) lands near
    // (114, 75).
    const AffineTransform toWorld = sprite->getNodeToWorldTransform();
    const struct {
        Vec2 local;
        Color4B expect;
    } probes[] = {{{5, 15}, kRed}, {{15, 15}, kGreen}, {{5, 5}, kBlue}, {{15, 5}, kWhite}};
    for (const auto& p : probes) {
        const Vec2 w = toWorld.apply(p.local);
        EXPECT_PRED2(near, at(shot, w.x, w.y), p.expect) << "local (" << p.local.x << ", " << p.local.y << ")";
    }
}

// The picture is white and the window behind it black, so the pixel read back is the product of
// both opacities and the tint. For 128 under 128 that is 255 * 128/255 * 128/255, about 64.
TEST_F(RenderPixelTest, OpacityCascadesAndTintModulates) {
    const std::string white = writePicture("white.png", solid(10, 10, kWhite));
    struct Case {
        std::uint8_t parentOpacity, childOpacity;
        Color3B tint;
        Color4B expect;
    } cases[] = {
        {255, 255, Color3B::WHITE, kWhite},
        {128, 255, Color3B::WHITE, {128, 128, 128, 255}},
        {128, 128, Color3B::WHITE, {64, 64, 64, 255}},
        {255, 255, Color3B{255, 0, 0}, kRed},
        {0, 255, Color3B::WHITE, kBlack},
    };
    for (const Case& c : cases) {
        // Clears the previous case's sprite, which would otherwise shine through the translucent
        // ones.
        scene->removeAllChildren();
        auto parent = Node::create();
        parent->setOpacity(c.parentOpacity);
        auto sprite = Sprite::create(white);
        sprite->setOpacity(c.childOpacity);
        sprite->setColor(c.tint);
        sprite->setPosition(50, 50);
        parent->addChild(sprite.get());
        scene->addChild(parent.get());
        // The tolerance of 3 leaves room for rounding in the opacity product and in the blend.
        EXPECT_PRED3(nearWithin, at(frame(), 50, 50), c.expect, 3)
            << "parent " << int(c.parentOpacity) << " child " << int(c.childOpacity);
    }
}

TEST_F(RenderPixelTest, HigherZDrawsOnTopAndTiesGoByArrival) {
    const std::string red = writePicture("red.png", solid(10, 10, kRed));
    const std::string green = writePicture("green.png", solid(10, 10, kGreen));
    const std::string blue = writePicture("blue.png", solid(10, 10, kBlue));
    auto below = Sprite::create(red);
    auto above = Sprite::create(green);
    below->setPosition(50, 50);
    above->setPosition(50, 50);
    scene->addChild(below.get(), 2);
    // Green arrives later but with a lower z, so red on top shows that z counts before arrival.
    scene->addChild(above.get(), 1);
    EXPECT_PRED2(near, at(frame(), 50, 50), kRed);
    above->setLocalZOrder(2);  // same z as the red one but later: now on top
    EXPECT_PRED2(near, at(frame(), 50, 50), kGreen);

    // A child with negative z goes beneath its parent's own picture.
    auto parent = Sprite::create(blue);
    parent->setPosition(120, 50);
    auto under = Sprite::create(red);
    // (5, 5) is the middle of the 10 x 10 parent, so the child lies exactly under it and would
    // hide the blue entirely if it were drawn after.
    under->setPosition(5, 5);
    parent->addChild(under.get(), -1);
    scene->addChild(parent.get());
    EXPECT_PRED2(near, at(frame(), 120, 50), kBlue);
}

TEST_F(RenderPixelTest, AdditiveBlendingAddsAndTranslucentPicturesBlend) {
    auto red = Sprite::create(writePicture("red.png", solid(10, 10, kRed)));
    auto green = Sprite::create(writePicture("green.png", solid(10, 10, kGreen)));
    auto glass = Sprite::create(writePicture("glass.png", solid(10, 10, {0, 0, 255, 128})));
    red->setPosition(50, 50);
    green->setPosition(50, 50);
    // Red plus green gives yellow; with normal blending the opaque green would simply replace the
    // red.
    green->setBlendMode(BlendMode::Additive);
    glass->setPosition(100, 50);
    scene->addChild(red.get());
    scene->addChild(green.get());
    scene->addChild(glass.get());
    const Image shot = frame();
    EXPECT_PRED2(near, at(shot, 50, 50), (Color4B{255, 255, 0, 255}));
    // Blue at alpha 128 over black leaves 255 * 128/255 = 128, and the frame itself stays opaque.
    EXPECT_PRED3(nearWithin, at(shot, 100, 50), (Color4B{0, 0, 128, 255}), 3);
}

// Draws a list of triangles, as particles and streaks do.
class TriangleNode : public Node {
public:
    // May stay null: the triangles then show their vertex colours alone.
    RefPtr<Texture> texture;
    std::vector<Vertex> vertices;
    BlendMode blend = BlendMode::Normal;
    void draw(Renderer& renderer, const AffineTransform&, std::uint8_t) override {
        // The indices make two triangles that share the diagonal from vertex 0 to vertex 2, so
        // vertices must hold four corners in order around the quad. The node's transform and
        // opacity are ignored: positions are surface points already.
        renderer.drawTriangles(texture.get(), vertices, {0, 1, 2, 0, 2, 3}, blend);
    }
};

TEST_F(RenderPixelTest, TrianglesUseSurfacePointsWithYUp) {
    auto plain = makeRef<TriangleNode>();
    // A square 10..30 × 100..120 in plain green, and one textured with the quadrants.
    plain->vertices = {{{10, 100}, {0, 0}, kGreen}, {{30, 100}, {0, 0}, kGreen},
                       {{30, 120}, {0, 0}, kGreen}, {{10, 120}, {0, 0}, kGreen}};
    auto textured = makeRef<TriangleNode>();
    textured->texture = renderer().createTexture(quadrants());
    // uv v runs down from the picture's top, so the top edge (y = 60) takes v = 0.
    textured->vertices = {{{100, 40}, {0, 1}, kWhite}, {{120, 40}, {1, 1}, kWhite},
                          {{120, 60}, {1, 0}, kWhite}, {{100, 60}, {0, 0}, kWhite}};
    // Covers only the left half of the green square, x 10..20, and is added to the scene after it.
    // So x = 15 shows yellow where red is added to green, and x = 25 stays green.
    auto added = makeRef<TriangleNode>();
    added->blend = BlendMode::Additive;
    added->vertices = {{{10, 100}, {0, 0}, kRed}, {{20, 100}, {0, 0}, kRed},
                       {{20, 120}, {0, 0}, kRed}, {{10, 120}, {0, 0}, kRed}};
    scene->addChild(plain.get());
    scene->addChild(textured.get());
    scene->addChild(added.get());
    const Image shot = frame();
    EXPECT_PRED2(near, at(shot, 25, 110), kGreen);
    EXPECT_PRED2(near, at(shot, 15, 110), (Color4B{255, 255, 0, 255}));
    EXPECT_PRED2(near, at(shot, 20, 125), kBlack);
    // 5 points in from the left and 5 below the top edge is the red quadrant; a flipped v would
    // show blue here.
    EXPECT_PRED2(near, at(shot, 105, 55), kRed);
    EXPECT_PRED2(near, at(shot, 115, 45), kWhite);
}

TEST_F(RenderPixelTest, ScreenshotIsTheFrameWithTheTopRowFirst) {
    auto top = Sprite::create(writePicture("red.png", solid(10, 10, kRed)));
    // Anchored by its top-left corner at the window's top-left, the square fills the first ten
    // rows of the file. With the rows written bottom first, the first pixel would be black.
    top->setAnchorPoint({0, 1});
    top->setPosition(0, kHeight);
    scene->addChild(top.get());
    // The screenshot needs a drawn frame, and the sprite was only just added.
    testclock::tickFrames(1);
    const std::string path = (scratch / "shot.png").string();
    ASSERT_TRUE(platform.screenshot(path));
    const auto saved = Image::decodeFile(path);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->getWidth(), kWidth);
    ASSERT_EQ(saved->getHeight(), kHeight);
    const std::uint8_t* first = saved->getData();
    EXPECT_EQ(first[0], 255);
    EXPECT_EQ(first[1], 0);
    // at() takes y up, so this point lies near the bottom of the picture, where nothing was drawn.
    EXPECT_EQ(at(*saved, 5, 5), kBlack);
}

}  // namespace

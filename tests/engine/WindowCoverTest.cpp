// An opaque picture over the whole window (the loading picture) hides what is drawn before
// it: the frame leaves those draws out, and still learns from them what a steady stretch
// needs, so the screen under it looks the same once it is uncovered.
#include <functional>

#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/NullRenderer.h"

using namespace engine;

namespace {

constexpr Color4B kGreen{0, 200, 0, 255};

class WindowCoverTest : public HeadlessFixture {
protected:
    // 20 x 15 of one colour: at scale 10 around the window's centre, exactly the window.
    RefPtr<Sprite> cover(const std::string& name = "cover.png", std::uint8_t alpha = 255) {
        auto sprite = Sprite::create(writePicture(name, solid(20, 15, {kGreen.r, kGreen.g, kGreen.b, alpha})));
        sprite->setScale(10);
        sprite->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        return sprite;
    }
    // Every pixel its own, stretched past every edge of the window as a background is.
    RefPtr<Sprite> background(const std::string& name) {
        auto sprite = Sprite::create(writePicture(name, pattern(kWidth, kHeight, 255)));
        sprite->setScale(1.7f);
        sprite->setPosition(93.6f, 80.3f);
        return sprite;
    }
    const Node* lastCover() const {
        return scene->findLastCover(Rect{0, 0, kWidth, kHeight}, AffineTransform::identity(), 255);
    }
};

struct CoverCase {
    const char* name;
    std::uint8_t alpha;  // of every pixel of the picture
    std::function<void(Sprite&, Node& parent)> change;
    bool covers;
};

class CoverCaseTest : public WindowCoverTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverCaseTest, OnlyAnOpaqueUprightPictureOverTheWholeWindowCovers) {
    auto parent = Node::create();
    scene->addChild(parent.get());
    auto picture = cover(std::string(GetParam().name) + ".png", GetParam().alpha);
    parent->addChild(picture.get());
    GetParam().change(*picture, *parent);
    EXPECT_EQ(lastCover() == picture.get(), GetParam().covers);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoverCaseTest,
    ::testing::Values(
        CoverCase{"exactly_the_window", 255, [](Sprite&, Node&) {}, true},
        CoverCase{"larger_than_the_window", 255, [](Sprite& s, Node&) { s.setScale(14); }, true},
        CoverCase{"short_of_the_edges_by_under_half_a_pixel", 255, [](Sprite& s, Node&) { s.setScaleX(199.2f / 20); },
                  true},
        CoverCase{"a_pixel_short_of_the_right_edge", 255, [](Sprite& s, Node&) { s.setPositionX(99); }, false},
        CoverCase{"translucent", 254, [](Sprite&, Node&) {}, false},
        CoverCase{"opacity_254", 255, [](Sprite& s, Node&) { s.setOpacity(254); }, false},
        CoverCase{"under_a_faded_parent", 255, [](Sprite&, Node& p) { p.setOpacity(200); }, false},
        CoverCase{"hidden", 255, [](Sprite& s, Node&) { s.setVisible(false); }, false},
        CoverCase{"under_a_hidden_parent", 255, [](Sprite&, Node& p) { p.setVisible(false); }, false},
        CoverCase{"turned", 255,
                  [](Sprite& s, Node&) {
                      s.setRotation(90);
                      s.setScale(20);
                  },
                  false},
        CoverCase{"added_light", 255, [](Sprite& s, Node&) { s.setBlendMode(BlendMode::Additive); }, false}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.name); });

TEST_F(WindowCoverTest, TheLastCoverInDrawingOrderHidesTheOthers) {
    auto first = cover("first.png"), second = cover("second.png"), small = cover("small.png");
    small->setScale(2);
    scene->addChild(first.get(), 1);
    scene->addChild(second.get(), 0);  // added later, drawn earlier
    scene->addChild(small.get(), 2);   // drawn last, covers nothing
    EXPECT_EQ(lastCover(), first.get());
    first->setVisible(false);
    EXPECT_EQ(lastCover(), second.get());
}

// What the frame is asked to draw: every window draw before the cover is hidden, the cover
// and what comes after it are not.
class DrawLog : public NullRenderer {
public:
    void drawTexture(Texture*, const Rect&, Size, const AffineTransform&, Color4B, BlendMode) override {
        hidden.push_back(windowDrawsHidden());
    }
    std::vector<bool> hidden;
};

TEST_F(WindowCoverTest, DrawsBeforeTheCoverAreHiddenAndTheCoverAndAfterAreNot) {
    auto under = background("under.png"), loading = cover(), above = cover("above.png");
    above->setScale(2);
    scene->addChild(under.get());
    scene->addChild(loading.get());
    scene->addChild(above.get());
    Renderer* real = director()->getRenderer();
    DrawLog log;
    director()->setRenderer(&log);
    director()->drawScene();
    loading->setVisible(false);
    director()->drawScene();
    director()->setRenderer(real);
    EXPECT_EQ(log.hidden, (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(WindowCoverTest, AFrameUnderTheCoverIsTheCoverAndTheScreenUnderItLooksTheSameAfter) {
    auto screen = background("screen.png");
    scene->addChild(screen.get());
    const Image before = frame();  // stretched: its part not made yet
    auto loading = cover();
    scene->addChild(loading.get());
    const Image covered = frame();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(same(frame(), covered));
    EXPECT_PRED2(near, at(covered, 0, 0), kGreen);
    EXPECT_PRED2(near, at(covered, kWidth - 1, kHeight - 1), kGreen);
    // Steady under the cover, the stretch kept only the part the window shows.
    auto* backend = dynamic_cast<sdl::SdlTexture*>(screen->getTexture());
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->keepsOnlyShownPart());
    loading->removeFromParent();
    EXPECT_TRUE(same(frame(), before));
}

}  // namespace

// The show scene: the captured ice cream on "cream", the mouth button, the countdown,
// bites, the win and the loss, "again", and the girl's faces with their sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/ScenarioRunner.h"
#include "app/ScenarioTargets.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenFit.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/ShowGirlView.h"
#include "game/kitchen/ShowView.h"
#include "game/kitchen/TovoEatManager.h"
#include "tests/support/GameFixture.h"

using engine::Color4B;
using engine::Image;
using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

namespace {

// Plays meals in the show scene and checks them through scripts, through the state of the views
// and managers, and by the pixels of drawn frames. A test that wants its own ice cream calls
// givePicture before openShow, because the scene takes the saved picture while it is built. Bites
// then change the copy in TovoEatManager, and the saved picture stays whole for the next try. The
// later fixtures run scripts on these tools, repeat the pixel checks at two window sizes, and
// drive the girl without the scene around her.
constexpr Color4B kBlue{0, 0, 255, 255};  // the ice cream of the test pictures
constexpr Color4B kRed{255, 0, 0, 255};   // its top-left quarter

// The design places of "cream" in "show.csb": centre and size.
constexpr Vec2 kCreamCentre{690, 355};
constexpr Size kCreamSize{260, 390};

// Reads a frame at a window point. Image rows count from the top and window points from the
// bottom: in a frame 680 high, y 0 is row 679 and y 679 is row 0. The point must lie inside the
// frame, as nothing is checked here.
Color4B pixelAt(const Image& frame, Vec2 at) {
    const int x = static_cast<int>(at.x);
    const int row = frame.getHeight() - 1 - static_cast<int>(at.y);
    const std::uint8_t* p = frame.getData() + (static_cast<std::size_t>(row) * frame.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}
// Leaves room for blending when the picture is drawn scaled: each of red, green and blue may be
// off by up to 39. Alpha is not compared.
bool looksLike(Color4B seen, Color4B want) {
    return std::abs(seen.r - want.r) < 40 && std::abs(seen.g - want.g) < 40 && std::abs(seen.b - want.b) < 40;
}
std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A bounding box is given in the parent's coordinates, so the parent's transform takes it to the
// window; the node's own would count its position and scale twice. The node must have a parent.
engine::Rect worldBox(Node* node) {
    return node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
}

class ShowTest : public GameFixture {
protected:
    // What leaving the dress-up scene leaves in TovoData: a picture the size of the window
    // with the ice cream drawn where "cream" stood, its sprite anchored at that place as a
    // share of the window, and the on-screen size of "cream" as its content size. The
    // ice cream here is a blue block with a red top-left quarter.
    static void givePicture(Vec2 creamWorld, Size creamOnScreen) {
        const Size win = engine::Director::getInstance()->getWinSize();
        engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
        auto picture = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
        ASSERT_NE(picture, nullptr);
        // An image needs whole pixels, so a fraction is cut off here and made up for by the
        // sprite's scale below.
        const int w = static_cast<int>(creamOnScreen.width);
        const int h = static_cast<int>(creamOnScreen.height);
        Image block(w, h);
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x) {
                // Row 0 is the top, so for 260 x 390 the red part is rows 0 to 194 and columns 0
                // to 129. Being off centre both ways, it gives away a picture that is upside down
                // or mirrored.
                const Color4B c = (row < h / 2 && x < w / 2) ? kRed : kBlue;
                std::uint8_t* p = block.getData() + (static_cast<std::size_t>(row) * w + x) * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        auto texture = renderer->createTexture(block);
        auto iceCream = engine::Sprite::createWithTexture(texture.get());
        iceCream->setPosition(creamWorld);
        // Brings back the fraction cut above: a width of 130.5 is a block of 130 pixels drawn at
        // 130.5 / 130.
        iceCream->setScale(creamOnScreen.width / w, creamOnScreen.height / h);
        // Cleared to transparent, so alpha tells ice cream from empty picture in the later checks.
        picture->beginWithClear(0, 0, 0, 0);
        iceCream->visit(*renderer, engine::AffineTransform::identity(), 255);
        picture->end();
        // For the design place this is 690 / 1024 = 0.674 and 355 / 680 = 0.522. With the anchor
        // on the ice cream's centre, placing the sprite places the ice cream, however large the
        // empty part around it is.
        picture->getSprite()->setAnchorPoint({creamWorld.x / win.width, creamWorld.y / win.height});
        // This is not the size of the pixels, which stay as large as the window. It tells the show
        // how big the ice cream was on screen, so that it can scale the picture to its own
        // "cream".
        picture->setContentSize(creamOnScreen);
        TovoData::getInstance()->setSaveFace(picture);
    }
    // The dress-up scene's "cream" at the show's own place and size (the window is 1024 x 680).
    static void givePictureInPlace() { givePicture(kCreamCentre, kCreamSize); }

    // Call this after givePicture; a picture saved later would miss the build. The view it finds
    // belongs to the scene and must not be used once the scene has changed.
    void openShow() {
        TovoScreenManager::getInstance()->changeScene(SCENE_SHOW, false);
        view = dynamic_cast<ShowView*>(TovoMainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr);
        tickSeconds(0.1);
    }

    Node* child(const char* name) const { return view->getUINode()->getChildByName(name); }
    Node* spot(int n) const { return child("flag")->getChildByName("kou" + std::to_string(n)); }
    // Null when "cream" has no child of that name or the child is no sprite. Look it up again
    // after "again", rather than keeping the pointer over a new try.
    engine::Sprite* picture() const {
        return dynamic_cast<engine::Sprite*>(child("cream")->getChildByName("RenderTexture"));
    }
    std::string timerText() const {
        return dynamic_cast<engine::BitmapLabel*>(child("time")->getChildByName("time"))->getString();
    }
    static Vec2 centreOf(Node* node) { return scenario::centreOnScreen(node); }

    // The alpha of the eaten picture under a window point.
    std::uint8_t eatenAlphaAt(Vec2 world) const {
        Image& eaten = TovoEatManager::getInstance()->getPicture();
        // Going through the sprite's own space takes its scale and anchor into account, so the
        // same window point works at any window size.
        const Vec2 p = picture()->convertToNodeSpace(world);
        const int x = static_cast<int>(p.x);
        const int row = eaten.getHeight() - static_cast<int>(p.y);
        // Four bytes to a pixel, alpha last: 0 where the picture is empty or bitten away, 255
        // where the ice cream is solid.
        return eaten.getData()[(static_cast<std::size_t>(row) * eaten.getWidth() + x) * 4 + 3];
    }
    // Byte for byte, so a single bitten pixel makes them differ. The sizes are compared first,
    // because std::equal would otherwise read beyond the shorter picture.
    static bool sameAsTheSavedPicture(const Image& eaten) {
        const Image whole = TovoData::getInstance()->getSaveFace()->newImage();
        return eaten.getDataSize() == whole.getDataSize() &&
               std::equal(whole.getData(), whole.getData() + whole.getDataSize(), eaten.getData());
    }
    // Crumbs and confetti are both particle systems here, so the tests tell them apart only by how
    // many there are. Only direct children of the layer are counted.
    static int particleSystemsOnTheEffectLayer() {
        int n = 0;
        for (const auto& c : TovoEffectLayer::getInstance()->getChildren())
            n += dynamic_cast<engine::ParticleSystem*>(c.get()) ? 1 : 0;
        return n;
    }


    // Not owned. A test that leaves the scene sets it to null, as the view may be gone by then.
    ShowView* view = nullptr;
};

TEST_F(ShowTest, BuildingShowsTheSavedPictureOnCreamAndWaitsForTheMouth) {
    givePictureInPlace();
    openShow();
    Node* cream = child("cream");
    ASSERT_EQ(cream->getChildrenCount(), 1u) << "the layout's own ice cream is removed";
    engine::Sprite* sprite = picture();
    ASSERT_NE(sprite, nullptr);
    const engine::RenderTexture* saved = TovoData::getInstance()->getSaveFace().get();
    EXPECT_EQ(sprite->getAnchorPoint().x, saved->getSprite()->getAnchorPoint().x);
    EXPECT_EQ(sprite->getAnchorPoint().y, saved->getSprite()->getAnchorPoint().y);
    // The middle of "cream" in its own coordinates, 130 and 195. Together with the anchor checked
    // above, this puts the centre of the ice cream on the centre of the node.
    EXPECT_FLOAT_EQ(sprite->getPositionX(), kCreamSize.width / 2);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), kCreamSize.height / 2);
    // No scaling, because the picture was given at the show's own size in the design window;
    // ShowAtWindowTest covers the case where the sizes differ.
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.0f);
    EXPECT_EQ(TovoEatManager::getInstance()->getSprite(), sprite);
    // The picture to eat is as large as the window, not as "cream".
    EXPECT_EQ(TovoEatManager::getInstance()->getPicture().getWidth(), 1024);
    EXPECT_EQ(TovoEatManager::getInstance()->getPicture().getHeight(), 680);
    EXPECT_TRUE(sameAsTheSavedPicture(TovoEatManager::getInstance()->getPicture()));

    EXPECT_EQ(timerText(), "9");
    EXPECT_FALSE(child("time")->isVisible());
    EXPECT_FALSE(child("again")->isVisible());
    EXPECT_TRUE(child("zui")->isVisible());
    EXPECT_GT(child("zui")->getNumberOfRunningActions(), 0u) << "the mouth button pulses";
    // A fresh load gives the places as designed, to compare with the two nodes that the scene
    // moves down by 150 when it is built.
    auto layout = engine::LayoutReader::load("show.csb");
    ASSERT_TRUE(layout);
    for (const char* lowered : {"zui", "time"})
        EXPECT_FLOAT_EQ(child(lowered)->getPositionY(), layout->root->getChildByName(lowered)->getPositionY() - 150)
            << lowered;
    EXPECT_EQ(view->getGirlView()->getFace(), ShowGirlView::FACE_CHAN);
    EXPECT_EQ(audio->startCount("xiao.mp3"), 1);
    EXPECT_FALSE(view->isStarted());
    EXPECT_FALSE(view->isEnded());
    EXPECT_EQ(view->getCountdown(), 9);
}

TEST_F(ShowTest, TheFirstTickComesOneSecondAfterTheFirstBite) {
    givePictureInPlace();
    openShow();
    tap(centreOf(child("zui")));
    tap(centreOf(spot(1)));
    ASSERT_TRUE(view->isStarted());
    // The loop ticks 58 times, so the 59 frames in the message include one that passes during the
    // tap. One tick more makes the full second.
    for (int frame = 1; frame < 59; ++frame) tickSeconds(1.0 / 60);
    EXPECT_EQ(timerText(), "9") << "59 frames after the bite";
    tickSeconds(1.0 / 60);
    EXPECT_EQ(timerText(), "8") << "60 frames, one second, after the bite";
}

TEST_F(ShowTest, LeavingTheSceneLetsGoOfThePictureAndStopsTheCountdown) {
    givePictureInPlace();
    openShow();
    tap(centreOf(child("zui")));
    tap(centreOf(spot(1)));
    // Holding the sprite keeps it alive after the scene has gone, so its reference count can still
    // be read. A count of 1 then means that no one else holds it.
    RefPtr<engine::Sprite> sprite = picture();
    TovoScreenManager::getInstance()->changeScene(SCENE_MAP, false);
    view = nullptr;
    EXPECT_EQ(TovoEatManager::getInstance()->getSprite(), nullptr);
    EXPECT_TRUE(TovoEatManager::getInstance()->getPicture().empty());
    // Neither the scene (its countdown included) nor the bite keeps anything of it.
    EXPECT_EQ(sprite->getReferenceCount(), 1u) << "only this test still holds the picture's sprite";
    EXPECT_TRUE(TovoData::getInstance()->getSaveFace()) << "the saved picture outlives the scene";
    EXPECT_TRUE(std::none_of(TovoSoundManager::getInstance()->getLoopEffects().begin(),
                             TovoSoundManager::getInstance()->getLoopEffects().end(),
                             [](const LOOPEFFECT& l) { return l.fileName == "chidongxi.mp3"; }))
        << "the eating loop's record goes with the girl";
}

TEST_F(ShowTest, EachTryShowsAFreshCopyAndTheBittenOneIsReleased) {
    givePictureInPlace();
    openShow();
    // The second try begins from the copy that "again" made and not from the one made on arrival,
    // so both ways of getting a picture are bitten and released.
    for (int attempt = 0; attempt < 2; ++attempt) {
        tap(centreOf(child("zui")));
        tap(centreOf(spot(2)));
        // Held for its count only: it drops to 1 once the scene and the eat manager have let the
        // texture go.
        RefPtr<engine::Texture> bitten = picture()->getTexture();
        EXPECT_FALSE(sameAsTheSavedPicture(TovoEatManager::getInstance()->getPicture()));
        // Longer than the nine seconds of the countdown. With one spot bitten out of five, the
        // meal can end only because the time runs out.
        tickSeconds(9.2);
        ASSERT_TRUE(view->isEnded()) << "try " << attempt;
        tap(centreOf(child("again")));
        EXPECT_EQ(bitten->getReferenceCount(), 1u) << "try " << attempt << ": the bitten texture is let go";
        EXPECT_TRUE(sameAsTheSavedPicture(TovoEatManager::getInstance()->getPicture())) << "try " << attempt;
        // The manager must follow to the sprite now on screen, or the next bite would change one
        // that is no longer shown.
        EXPECT_EQ(TovoEatManager::getInstance()->getSprite(), picture());
    }
}

TEST_F(ShowTest, WithoutASavedPictureTheGirlEatsTheLayoutsOwnIceCream) {
    // No picture is given first, so the scene has to make the one to eat from its own layout.
    openShow();
    ASSERT_NE(picture(), nullptr);
    const Image& eaten = TovoEatManager::getInstance()->getPicture();
    EXPECT_EQ(eaten.getWidth(), 1024);
    EXPECT_EQ(eatenAlphaAt(centreOf(child("cream"))), 255) << "the stand-in ice cream is there";
    // In the design window "cream" covers x 560 to 820 and y 160 to 550, so this point lies well
    // outside it and must be transparent.
    EXPECT_EQ(eatenAlphaAt({100, 600}), 0) << "and nothing else";
    tap(centreOf(child("zui")));
    tap(centreOf(spot(4)));
    EXPECT_EQ(eatenAlphaAt(centreOf(spot(4))), 0);
}

// A scenario played from the show's arrival, then a look at what the player cannot see.
struct PlayCase {
    const char* name;
    std::string script;
    // May be left null when the script says it all. It takes a ShowTest because the fixture that
    // runs it is declared only further down; the checks cast to that one.
    std::function<void(ShowTest&)> check;
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

// The base keeps its tools protected. The using lines make them public here, so that the check
// functions, which are not members, can call them.
class ShowPlayTest : public ShowTest, public ::testing::WithParamInterface<PlayCase> {
public:
    using ShowTest::centreOf;
    using ShowTest::child;
    using ShowTest::eatenAlphaAt;
    using ShowTest::particleSystemsOnTheEffectLayer;
    using ShowTest::sameAsTheSavedPicture;
    using ShowTest::spot;
    ShowView* showView() const { return view; }
};

TEST_P(ShowPlayTest, PlaysAsTheChildExpects) {
    givePictureInPlace();
    openShow();
    // A script that fails ends the test at this point, since the check would otherwise look at a
    // half-played scene.
    ASSERT_EQ(play(GetParam().script), 0);
    // Calling an empty std::function throws, so the cases without a check must be skipped.
    if (GetParam().check) GetParam().check(*this);
}

// There are no waits between the taps, so the five bites fall well inside the countdown. A script
// has to tap the mouth first, or the bites do nothing.
const std::string kAllFiveSpots = "tap flag/kou1\ntap flag/kou2\ntap flag/kou3\ntap flag/kou4\ntap flag/kou5\n";

// The scripts read a spot's state from its opacity: 255 is a spot not yet bitten and 254 a bitten
// one, a difference no player would see.
INSTANTIATE_TEST_SUITE_P(
    Show, ShowPlayTest,
    ::testing::Values(
        PlayCase{"ATapOnTheIceCreamBeforeTheMouthDoesNothing",
                 "tap cream\ntap flag/kou1\nwait 1\n"
                 "expect hidden time\nexpect visible zui\nexpect opacity flag/kou1 255\n"
                 "expect sound chidongxi.mp3 0\nexpect visible @show/girl_yan_kan.png\n",
                 [](ShowTest& t) {
                     // The cast holds because the test body, a member of ShowPlayTest, passes
                     // itself.
                     auto& s = static_cast<ShowPlayTest&>(t);
                     EXPECT_FALSE(s.showView()->isStarted());
                     EXPECT_TRUE(ShowPlayTest::sameAsTheSavedPicture(TovoEatManager::getInstance()->getPicture()));
                     EXPECT_EQ(ShowPlayTest::particleSystemsOnTheEffectLayer(), 0);
                 }},
        PlayCase{"TheMouthShowsTheTimerAndAHandOnTheIceCream",
                 "tap zui\nexpect hidden zui\nexpect visible time\nexpect text time/time 9\n"
                 "expect sound click_btn.mp3 1\nexpect visible @head3.png\n"
                 "tap flag/kou1\nexpect hidden @head3.png\nexpect hidden @head4.png\n"
                 "expect visible @show/girl_yan_mi.png\nexpect sound chidongxi.mp3 1\n",
                 nullptr},
        PlayCase{"TheCountdownStartsOnceAndLaterBitesDoNotRestartIt",
                 "tap zui\ntap flag/kou1\nwait 0.5\ntap flag/kou2\nwait 0.6\nexpect text time/time 8\n"
                 "wait 7.5\nexpect text time/time 1\nexpect visible time\n"
                 "wait 0.5\nexpect hidden time\nexpect visible again\nexpect text time/time 0\n"
                 "expect visible @show/girl_yan_ku.png\nexpect sound shengqi.mp3 1\nexpect sound chidongxi.mp3 1\n",
                 [](ShowTest& t) {
                     // By the script, the text is read 1.1 seconds after the first bite and shows
                     // 8. Had the second bite restarted the count, only 0.6 seconds would have
                     // passed and it would still be 9. At 8.6 seconds it shows 1, and at 9.1 the
                     // time is up.
                     auto& s = static_cast<ShowPlayTest&>(t);
                     EXPECT_TRUE(s.showView()->isEnded());
                     EXPECT_EQ(s.showView()->getCountdown(), 0);
                 }},
        PlayCase{"ABiteOnNoSpotStillEatsAndShowsCrumbs",
                 // The ice cream's top-left corner lies outside every spot.
                 "tap zui\ntap 575 540\n"
                 "expect opacity flag/kou1 255\nexpect opacity flag/kou2 255\nexpect opacity flag/kou3 255\n"
                 "expect opacity flag/kou4 255\nexpect opacity flag/kou5 255\nexpect visible cream\n",
                 [](ShowTest& t) {
                     auto& s = static_cast<ShowPlayTest&>(t);
                     // The tap is 15 in from the left edge of "cream" and 10 down from its top, so
                     // it hits the picture but no spot. It starts the countdown all the same.
                     EXPECT_EQ(s.eatenAlphaAt({575, 540}), 0);
                     EXPECT_EQ(ShowPlayTest::particleSystemsOnTheEffectLayer(), 1);
                     EXPECT_TRUE(s.showView()->isStarted());
                 }},
        PlayCase{"EverySpotBittenWinsWithConfetti",
                 "tap zui\n" + kAllFiveSpots +
                     "expect hidden cream\nexpect visible again\nexpect hidden time\nexpect sound hecai.mp3 1\n"
                     "expect visible @show/girl_yan_xiao.png\nexpect sound gaoxing.mp3 1\n"
                     "expect opacity flag/kou3 254\n",
                 [](ShowTest&) {
                     // Crumbs at each of the five bites and the confetti.
                     EXPECT_EQ(ShowPlayTest::particleSystemsOnTheEffectLayer(), 6);
                     // The start count of a sound does not fall when the sound ends, so whether
                     // the loop has stopped is read from the list of running loops.
                     const auto& loops = TovoSoundManager::getInstance()->getLoopEffects();
                     EXPECT_TRUE(std::none_of(loops.begin(), loops.end(),
                                              [](const LOOPEFFECT& l) { return l.fileName == "chidongxi.mp3"; }))
                         << "happy stops the eating loop";
                 }},
        PlayCase{"TheLastSpotWithOneSecondLeftWinsAndNoCryingFollows",
                 "tap zui\ntap flag/kou1\ntap flag/kou2\ntap flag/kou3\ntap flag/kou4\nwait 8.2\n"
                 "expect text time/time 1\ntap flag/kou5\nexpect visible again\nexpect hidden cream\n"
                 "wait 3\nexpect text time/time 1\nexpect sound shengqi.mp3 0\n"
                 "expect visible @show/girl_yan_xiao.png\nexpect hidden @show/girl_yan_ku.png\n",
                 [](ShowTest& t) { EXPECT_EQ(static_cast<ShowPlayTest&>(t).showView()->getCountdown(), 1); }},
        PlayCase{"AfterTheTimeIsUpBitesDoNothingUntilAgain",
                 "tap zui\ntap flag/kou1\nwait 9.1\nexpect visible again\n"
                 "tap flag/kou2\ntap flag/kou4\nexpect opacity flag/kou2 255\nexpect opacity flag/kou4 255\n"
                 "expect sound chidongxi.mp3 1\nexpect visible @show/girl_yan_ku.png\n",
                 [](ShowTest& t) {
                     auto& s = static_cast<ShowPlayTest&>(t);
                     // Spot 2 was tapped after the end and must still be solid, while spot 1,
                     // bitten in time, stays empty: the end neither takes further bites nor mends
                     // the picture.
                     EXPECT_EQ(s.eatenAlphaAt(ShowPlayTest::centreOf(s.spot(2))), 255);
                     EXPECT_EQ(s.eatenAlphaAt(ShowPlayTest::centreOf(s.spot(1))), 0) << "the ice cream stays as bitten";
                 }},
        PlayCase{"AFingerHeldOverTheEndTakesNoBite",
                 "tap zui\ntap flag/kou1\ntap flag/kou2\ntap flag/kou3\ntap flag/kou4\n"
                 "down flag/kou5\nwait 9.2\nup\nexpect opacity flag/kou5 255\nexpect sound hecai.mp3 0\n"
                 "expect visible @show/girl_yan_ku.png\n",
                 nullptr},
        PlayCase{"AfterAWinTapsWhereTheIceCreamWasDoNothing",
                 "tap zui\n" + kAllFiveSpots + "tap 690 355\ntap 600 500\nexpect sound click_btn.mp3 1\n"
                 "expect sound chidongxi.mp3 1\nexpect hidden cream\n",
                 nullptr},
        PlayCase{"AgainAfterAWinIsWholeAndUnbitten",
                 "tap zui\n" + kAllFiveSpots + "wait 1\ntap again\n"
                 "expect visible cream\nexpect visible zui\nexpect hidden time\nexpect hidden again\n"
                 "expect text time/time 9\nexpect opacity flag/kou1 255\nexpect opacity flag/kou5 255\n"
                 "expect visible @show/girl_yan_kan.png\nexpect sound xiao.mp3 2\n"
                 // and a second meal plays like the first
                 "tap zui\ntap flag/kou1\nexpect visible @show/girl_yan_mi.png\nexpect sound chidongxi.mp3 2\n",
                 [](ShowTest& t) {
                     // Only spot 1 is bitten in the second meal. Spot 3 was eaten in the first
                     // one, so finding it solid shows that "again" brought a whole picture.
                     auto& s = static_cast<ShowPlayTest&>(t);
                     EXPECT_TRUE(s.showView()->isStarted());
                     EXPECT_FALSE(s.showView()->isEnded());
                     EXPECT_EQ(s.eatenAlphaAt(ShowPlayTest::centreOf(s.spot(1))), 0);
                     EXPECT_EQ(s.eatenAlphaAt(ShowPlayTest::centreOf(s.spot(3))), 255);
                 }}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

// At every window shape the captured ice cream covers "cream" exactly, the right way up,
// and a bite takes away what is under the finger.
class ShowAtWindowTest : public ShowTest, public ::testing::WithParamInterface<Size> {
protected:
    // Does the fixture's start-up itself instead of calling it, because the window size has to be
    // in the config before the session starts. The pointers the base class works with must
    // therefore be filled in here too.
    void SetUp() override {
        SessionConfig config;
        config.assetRoot = std::getenv("CONE_ASSETS");
        config.headless = true;
        config.launch = false;
        config.windowSize = GetParam();
        std::string error;
        ASSERT_TRUE(session.start(config, &error)) << error;
        recordingHost = session.recordingHost();
        audio = session.recordingAudio();
        tickSeconds(0.3);
    }
    // Draws before reading, so the frame shows the scene as it is now. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    Image frame() {
        engine::Director::getInstance()->drawScene();
        Image shot;
        EXPECT_TRUE(session.platform().readFrame(shot));
        return shot;
    }
};

TEST_P(ShowAtWindowTest, ThePictureCoversCreamAndABiteLandsUnderTheFinger) {
    // The dress-up scene's "cream" stood elsewhere and was half as big on screen: the
    // picture must still cover the show's "cream" exactly.
    const float s = TovoScreenFit::smallScale();
    // At a scale of 1 this is 130 x 195 around (300, 300), so the show has to enlarge the picture
    // to twice its size and move it.
    givePicture({300, 300}, {kCreamSize.width * s / 2, kCreamSize.height * s / 2});
    openShow();
    const engine::Rect box = worldBox(child("cream"));
    // Turns shares of the box into a window point: (0, 0) is its bottom-left corner and (1, 1) its
    // top-right, so (0.25, 0.75) is the middle of the red quarter.
    auto at = [&](float fx, float fy) { return Vec2{box.origin.x + fx * box.size.width, box.origin.y + fy * box.size.height}; };
    // Scaled drawing may round the picture's edge by a pixel or two of the picture.
    const float in = 8, out = 8;
    const Image before = frame();
    // One point to look at. With iceCream false, the colour is the one that would show there if
    // the picture reached too far, and it must not be seen.
    struct Sample {
        const char* where;
        Vec2 point;
        bool iceCream;
        Color4B colour;
    };
    // The edge points keep off the line between the colours. On the left edge 2 below the middle
    // is blue, and on the top edge 10 left of the middle is red. The right edge is blue above and
    // below the middle, so there the middle itself will do.
    const Sample samples[] = {
        {"top-left quarter", at(0.25f, 0.75f), true, kRed},
        {"bottom-right quarter", at(0.75f, 0.25f), true, kBlue},
        {"inside the left edge", {box.getMinX() + in, box.getMidY() - 2}, true, kBlue},
        {"outside the left edge", {box.getMinX() - out, box.getMidY() - 2}, false, kBlue},
        {"inside the right edge", {box.getMaxX() - in, box.getMidY()}, true, kBlue},
        {"outside the right edge", {box.getMaxX() + out, box.getMidY()}, false, kBlue},
        {"inside the top edge", {box.getMidX() - 10, box.getMaxY() - in}, true, kRed},
        {"outside the top edge", {box.getMidX() - 10, box.getMaxY() + out}, false, kRed},
        {"inside the bottom edge", at(0.08f, 0) + Vec2{0, in}, true, kBlue},
        {"outside the bottom edge", at(0.08f, 0) - Vec2{0, out}, false, kBlue},
    };
    for (const Sample& sample : samples) {
        const Color4B seen = pixelAt(before, sample.point);
        // Both sides must agree: inside points have to show their colour and outside points must
        // not. Together they catch a picture drawn too small, too large or shifted.
        EXPECT_EQ(looksLike(seen, sample.colour), sample.iceCream) << sample.where << ": " << describe(seen);
    }

    tap(centreOf(child("zui")));
    // Being left of the middle matters, since the points measured straight up from here must lie
    // in the red quarter.
    const Vec2 finger{box.getMidX() - 20, box.getMidY()};  // in the left half: red above, blue below
    tap(finger);
    tickSeconds(1.5);  // the crumbs have fallen
    const Image after = frame();
    // The bite's radius on screen: picture pixels times the picture's scale on screen.
    const float radius =
        ShowView::biteRadiusFor(view->getUINode()->getScale()) * TovoScreenFit::nodeScaleY(picture());
    EXPECT_FALSE(looksLike(pixelAt(after, finger), kBlue)) << "under the finger";
    // This point and the next lie 3 pixels to either side of the expected edge, which pins the
    // bite's size on screen and not just its place.
    EXPECT_FALSE(looksLike(pixelAt(after, finger + Vec2{0, radius - 3}), kRed)) << "just inside the bite";
    EXPECT_TRUE(looksLike(pixelAt(after, finger + Vec2{0, radius + 3}), kRed)) << "just outside the bite";
    // A point in the blue part away from the finger: the bite must not take the whole picture with
    // it.
    EXPECT_TRUE(looksLike(pixelAt(after, at(0.9f, 0.3f)), kBlue)) << "far from the bite";
}

// The first is the design window, about 1.5 to 1; the second is larger and wider, 2 to 1, so the
// fitting of the scene comes into play.
INSTANTIATE_TEST_SUITE_P(Windows, ShowAtWindowTest, ::testing::Values(Size{1024, 680}, Size{2160, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             // The casts matter, as test names may hold only letters, digits and
                             // underscores: to_string of the float 1024 would give "1024.000000",
                             // with a point in it.
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

// The girl alone: four looping faces, each with its sound.
class ShowGirlTest : public GameFixture {
protected:
    // She is put on the main layer by herself, so nothing but the test changes her face.
    void SetUp() override {
        GameFixture::SetUp();
        girl = TovoBaseView::create<ShowGirlView>();
        TovoMainLayer::getInstance()->addChild(girl.get());
    }
    // The eyes tell the faces apart. They are looked up afresh at each call, because a change of
    // face may replace the nodes beneath her.
    std::string eyes() const {
        Node* head = girl->getUINode()->getChildByName("head");
        return dynamic_cast<engine::Sprite*>(head->getChildByName("eyes"))->getPictureName();
    }
    // Counts the records of the eating loop, so a loop started twice shows as 2 and one left
    // behind as 1.
    static int eatingLoops() {
        int n = 0;
        for (const LOOPEFFECT& loop : TovoSoundManager::getInstance()->getLoopEffects())
            n += loop.fileName == ShowGirlView::kEatingLoop ? 1 : 0;
        return n;
    }
    // A reference of the test's own, which keeps her alive after she has been taken out of the
    // scene.
    RefPtr<ShowGirlView> girl;
};

struct FaceCase {
    const char* name;
    // Called without a check for null, so a case with nothing to do before passes an empty
    // function.
    std::function<void(ShowGirlView&)> before;  // the face she comes from in a meal
    std::function<void(ShowGirlView&)> show;
    int face;
    const char* eyes;
    const char* sound;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

class ShowGirlFaceTest : public ShowGirlTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(ShowGirlFaceTest, ShowsItsLoopingFaceAndSoundOnce) {
    const FaceCase& c = GetParam();
    c.before(*girl);
    c.show(*girl);
    // Counted after the first showing and compared after the second, because the total depends on
    // the past: in the craving case she has already laughed once on being created.
    const int sounds = audio->startCount(c.sound);
    c.show(*girl);
    EXPECT_EQ(girl->getFace(), c.face);
    EXPECT_EQ(eyes(), c.eyes);
    EXPECT_EQ(girl->getChildrenCount(), 1u) << "one face at a time";
    if (c.face == ShowGirlView::FACE_CHAN)
        EXPECT_EQ(audio->startCount(c.sound), sounds + 1) << "craving always starts again";
    else
        EXPECT_EQ(audio->startCount(c.sound), sounds) << "the same face again does nothing";
    EXPECT_EQ(eatingLoops(), c.face == ShowGirlView::FACE_CHI ? 1 : 0) << "only eating keeps its loop";
    // Long enough for a face that plays only once to finish and be gone; the checks after it need
    // the node still in place and moving.
    tickSeconds(10);
    ASSERT_NE(girl->getUINode(), nullptr);
    EXPECT_EQ(girl->getUINode()->getParent(), girl.get()) << "a looping face stays";
    EXPECT_GT(girl->getUINode()->getNumberOfRunningActions(), 0u) << "and keeps moving";
}

// The before functions give each face a natural way in: happy and crying follow eating, and
// craving follows a happy end. Eating needs none, as she is craving from the start.
INSTANTIATE_TEST_SUITE_P(
    Faces, ShowGirlFaceTest,
    ::testing::Values(
        // Craving again after a meal that ended happily ("again").
        FaceCase{"Craving", [](ShowGirlView& g) { g.addChi(), g.addXiao(); }, [](ShowGirlView& g) { g.addChan(); },
                 ShowGirlView::FACE_CHAN, "show/girl_yan_kan.png", "xiao.mp3"},
        FaceCase{"Eating", [](ShowGirlView&) {}, [](ShowGirlView& g) { g.addChi(); }, ShowGirlView::FACE_CHI,
                 "show/girl_yan_mi.png", "chidongxi.mp3"},
        FaceCase{"Happy", [](ShowGirlView& g) { g.addChi(); }, [](ShowGirlView& g) { g.addXiao(); },
                 ShowGirlView::FACE_XIAO, "show/girl_yan_xiao.png", "gaoxing.mp3"},
        FaceCase{"Crying", [](ShowGirlView& g) { g.addChi(); }, [](ShowGirlView& g) { g.addKu(); },
                 ShowGirlView::FACE_KU, "show/girl_yan_ku.png", "shengqi.mp3"}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

// Nothing is called on her here, so the face and the laugh come from her creation and from joining
// the layer.
TEST_F(ShowGirlTest, SheStartsCravingWithHerLaugh) {
    EXPECT_EQ(girl->getFace(), ShowGirlView::FACE_CHAN);
    EXPECT_EQ(eyes(), "show/girl_yan_kan.png");
    EXPECT_EQ(audio->startCount("xiao.mp3"), 1);
}

TEST_F(ShowGirlTest, LeavingWhileEatingDropsTheEatingLoop) {
    girl->addChi();
    // Makes sure there is a loop to drop, or the check for 0 below would prove nothing.
    ASSERT_EQ(eatingLoops(), 1);
    // The test still holds her, so she is not destroyed here: the loop has to end because she
    // leaves the scene.
    girl->removeFromParent();
    EXPECT_EQ(eatingLoops(), 0);
}

}  // namespace

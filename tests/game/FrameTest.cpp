// The frame: layout fitting, the hit test, the effect rate limit, the dialog layer's
// banner handling and what every scene request does.
#include <gtest/gtest.h>

#include "tests/support/CaseNames.h"

#include "engine/actions/Actions.h"
#include "game/frame/LoadingView.h"
#include "game/frame/TovoBaseView.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoReaderManager.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "engine/io/FileUtils.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScreenCases.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

// One window with an alignment and a scale rule, and the scale and position the root must end up
// with. The layout is 1024 × 680 in every row.
struct FitCase {
    const char* what;
    engine::Size window;
    ALIGNTYPE align;
    SCALETYPE scale;
    float scaleX, scaleY;
    Vec2 position;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class FitTest : public GameFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitTest, ScalesAndPinsTheRoot) {
    const FitCase& c = GetParam();
    engine::Director::getInstance()->setWinSize(c.window);
    RefPtr<Node> root = Node::create();
    // The layout size is passed in because the bare node has none of its own; scale and offsets
    // come from these two numbers and the window.
    TovoReaderManager::fitNode(root, c.align, c.scale, 1024, 680);
    EXPECT_FLOAT_EQ(root->getScaleX(), c.scaleX) << c.what;
    EXPECT_FLOAT_EQ(root->getScaleY(), c.scaleY) << c.what;
    EXPECT_NEAR(root->getPositionX(), c.position.x, 1e-3) << c.what;
    EXPECT_NEAR(root->getPositionY(), c.position.y, 1e-3) << c.what;
}

// At 2048 × 1536 the ratios are 2 and about 2.26. The small fit takes 2, the layout becomes 1360
// high, and centring leaves (1536 - 1360) / 2 = 88 below. At 2160 × 1080 cover takes the larger
// ratio 2.109375, making it 1434.375 high, so y is (1080 - 1434.375) / 2 = -177.1875. With no
// scale rule, top centre gives x = (2048 - 1024) / 2 = 512 and y = 1536 - 680 = 856.
INSTANTIATE_TEST_SUITE_P(
    Fitting, FitTest,
    ::testing::Values(
        FitCase{"small fit is width-bound on 4:3", {2048, 1536}, ALIGN_BOTTOM_CENTER, SCALE_SMALL, 2, 2, {0, 0}},
        FitCase{"centred small fit leaves bands", {2048, 1536}, ALIGN_CENTER, SCALE_SMALL, 2, 2, {0, 88}},
        FitCase{"cover cuts top and bottom", {2160, 1080}, ALIGN_CENTER, SCALE_BIG, 2.109375f, 2.109375f,
                {0, -177.1875f}},
        FitCase{"full stretch at the top-right corner", {2160, 1080}, ALIGN_RIGHT_TOP, SCALE_FULL, 2.109375f,
                1080.0f / 680, {0, 0}},
        FitCase{"full stretch centred", {800, 600}, ALIGN_CENTER, SCALE_FULL, 800.0f / 1024, 600.0f / 680, {0, 0}},
        FitCase{"align 0 (no rule) acts as none", {2048, 1536}, static_cast<ALIGNTYPE>(0), SCALE_SMALL, 2, 2, {0, 0}},
        FitCase{"scale 0 (no rule) keeps the layout's own", {2048, 1536}, ALIGN_TOP_CENTER, static_cast<SCALETYPE>(0), 1, 1, {512, 856}},
        FitCase{"full width, right centre", {2048, 1536}, ALIGN_RIGHT_CENTER, SCALE_FULL_X, 2, 2, {0, 88}},
        FitCase{"full height, left top", {2160, 1080}, ALIGN_LEFT_TOP, SCALE_FULL_Y, 1080.0f / 680,
                1080.0f / 680, {0, 0}}),
                         NamedAfterPrintTo());

// Visibility and opacity are varied one at a time against the same box, so a failing row points at
// a single condition.
struct HitCase {
    const char* what;
    bool nodeVisible;
    std::uint8_t opacity;
    bool parentVisible;
    Vec2 touch;
    bool hit;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

class HitTest : public GameFixture, public ::testing::WithParamInterface<HitCase> {};

// The view is never put on the scene tree: the test needs only the chain from node to parent to
// view. The parent's offset of (100, 100) makes sure the touch is compared in world space, since
// in the parent's space the node is centred on (0, 0).
TEST_P(HitTest, AnswersOnlyForShownOpaqueNodes) {
    const HitCase& c = GetParam();
    auto view = TovoBaseView::create<TovoBaseView>();
    auto parent = Node::create();
    parent->setPosition(100, 100);
    parent->setVisible(c.parentVisible);
    view->addChild(parent);
    auto node = Node::create();
    node->setContentSize({50, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(0, 0);  // spans (75..125, 80..120) on screen
    node->setVisible(c.nodeVisible);
    node->setOpacity(c.opacity);
    parent->addChild(node);
    EXPECT_EQ(view->getIsClickNode(node, c.touch), c.hit) << c.what;
}

// The edges belong to the node: x = 75 and the corner (125, 120) hit, while 125.5 misses. Only
// opacity 0 switches a node off, so 1 still answers. A hidden parent blocks its child even though
// the child's own flag says visible.
INSTANTIATE_TEST_SUITE_P(HitTable, HitTest,
                         ::testing::Values(HitCase{"inside", true, 255, true, {100, 100}, true},
                                           HitCase{"on the left edge", true, 255, true, {75, 100}, true},
                                           HitCase{"on the top-right corner", true, 255, true, {125, 120}, true},
                                           HitCase{"just outside", true, 255, true, {125.5f, 100}, false},
                                           HitCase{"opacity 0", true, 0, true, {100, 100}, false},
                                           HitCase{"opacity 1 still hits", true, 1, true, {100, 100}, true},
                                           HitCase{"hidden node", false, 255, true, {100, 100}, false},
                                           HitCase{"hidden ancestor", true, 255, false, {100, 100}, false}),
                         NamedAfterPrintTo());

class FrameTest : public GameFixture {
protected:
    // Told apart by type, because the effect layer also carries hands, stars and other effects.
    static int loadingViews() {
        int n = 0;
        for (const auto& child : TovoEffectLayer::getInstance()->getChildren())
            n += dynamic_cast<LoadingView*>(child.get()) ? 1 : 0;
        return n;
    }
};

TEST_F(FrameTest, HitTestRefusesNoNodeAndNodesWithoutParent) {
    auto view = TovoBaseView::create<TovoBaseView>();
    EXPECT_FALSE(view->getIsClickNode(nullptr, {0, 0}));
    auto orphan = Node::create();
    orphan->setContentSize({10, 10});
    // The point lies within the orphan's 10 × 10 size, so the refusal comes from the lack of a
    // parent, without which there is no space to convert the touch from.
    EXPECT_FALSE(view->getIsClickNode(orphan, {5, 5}));
}

// A part reaches the view it is part of, and only while it is on a view of that kind.
class WholeView : public TovoBaseView {};

// The lookup asks for a type and answers with null whenever the parent does not match it, so a
// part can be tried alone or moved to another view. A view of a derived kind satisfies a request
// for its base, but not the reverse.
TEST_F(FrameTest, APartReachesItsViewOnlyWhileOnAViewOfThatKind) {
    auto part = TovoBaseView::create<TovoBaseView>();
    EXPECT_EQ(part->getParentView<WholeView>(), nullptr) << "on nothing";
    auto whole = TovoBaseView::create<WholeView>();
    whole->addChild(part);
    EXPECT_EQ(part->getParentView<WholeView>(), whole.get());
    EXPECT_EQ(part->getParentView<TovoBaseView>(), whole.get()) << "a view of a base kind";
    part->removeFromParent();
    EXPECT_EQ(part->getParentView<WholeView>(), nullptr) << "taken off";
    auto other = TovoBaseView::create<TovoBaseView>();
    other->addChild(part);
    EXPECT_EQ(part->getParentView<WholeView>(), nullptr) << "on a view of another kind";
    auto plain = Node::create();
    part->removeFromParent();
    plain->addChild(part);
    EXPECT_EQ(part->getParentView<TovoBaseView>(), nullptr) << "on a node that is no view";
}

// The view asks on every frame and has to be on the tree, or its tick would stand still. The loop
// runs to 120 inclusive because the request of frame 120 comes after 120 ticks, at exactly 2.0 s,
// and is the one that gives the fourth start.
TEST_F(FrameTest, EffectRateLimitPlaysTwicePerSecondAtMost) {
    auto view = TovoBaseView::create<TovoBaseView>();
    TovoMainLayer::getInstance()->addUINode(view);
    for (int frame = 0; frame <= 120; ++frame) {
        view->onPlayEffect("shua.mp3");
        tickSeconds(1.0 / 60);
    }
    EXPECT_EQ(audio->startCount("shua.mp3"), 4);  // at 0.5, 1.0, 1.5 and 2.0 s
}

TEST_F(FrameTest, EffectRequestsATenthApartPlayOnce) {
    auto view = TovoBaseView::create<TovoBaseView>();
    TovoMainLayer::getInstance()->addUINode(view);
    // A new view refuses effects until its first half second is over, so without this wait neither
    // request would play and the count would be 0.
    tickSeconds(0.5);
    view->onPlayEffect("shua.mp3");  // the first request after 0.5 s plays at once
    tickSeconds(0.1);
    view->onPlayEffect("shua.mp3");
    EXPECT_EQ(audio->startCount("shua.mp3"), 1);
}

TEST_F(FrameTest, TheEffectTickCountsOnlyOnTheTree) {
    auto view = TovoBaseView::create<TovoBaseView>();
    tickSeconds(1);
    EXPECT_EQ(view->getEffectTick(), 0);
    TovoMainLayer::getInstance()->addUINode(view);
    tickSeconds(1);
    // The tick runs at 20 a second, so the half second between two effects is 10 ticks. The second
    // spent off the tree must not have been made up for on entering.
    EXPECT_EQ(view->getEffectTick(), 20);
}

// The expected numbers are differences: calls to the host caused by opening and by closing the
// dialog, not totals.
struct BannerCase {
    const char* what;
    bool bannerShownBefore;
    int hidesWhileOpen;
    int showsAfterClose;
};

void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.what; }

class BannerDialogTest : public GameFixture, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerDialogTest, DialogHidesAShownBannerAndRestoresIt) {
    const BannerCase& c = GetParam();
    // This line itself may call the host, so the counts are taken after it. It puts the banner in
    // the state the row asks for before the dialog opens.
    if (c.bannerShownBefore) TovoSDKManager::showBanner(); else TovoSDKManager::hideBanner();
    const int hidesBefore = recordingHost->count("hideBanner");
    const int showsBefore = recordingHost->count("showBanner");
    auto dialog = TovoBaseView::create<TovoBaseView>();
    TovoUiLayer::getInstance()->addHideBannerUI(dialog);
    EXPECT_EQ(recordingHost->count("hideBanner") - hidesBefore, c.hidesWhileOpen) << c.what;
    EXPECT_FALSE(TovoData::getInstance()->getBannerVisible()) << c.what;
    // Closing brings back the state found at opening. A banner that was hidden beforehand must
    // stay hidden, with no call to the host. The local reference keeps the dialog alive so that
    // its parent can be read afterwards.
    TovoUiLayer::getInstance()->removeHideBannerUI(dialog);
    EXPECT_EQ(recordingHost->count("showBanner") - showsBefore, c.showsAfterClose) << c.what;
    EXPECT_EQ(TovoData::getInstance()->getBannerVisible(), c.bannerShownBefore) << c.what;
    EXPECT_EQ(dialog->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Banner, BannerDialogTest,
                         ::testing::Values(BannerCase{"banner shown", true, 1, 1},
                                           BannerCase{"banner hidden", false, 0, 0}),
                         NamedAfterPrintTo());

class InterstitialTest : public GameFixture, public ::testing::WithParamInterface<TovoScreen> {};

// The rows are the game's own screen table, so a new screen is covered without a change here.
// Since the expected value comes from the same table, this shows only that the flag is obeyed; the
// next test fixes which screens carry it.
TEST_P(InterstitialTest, AScreenAsksForOneWhenItsEntrySays) {
    const TovoScreen& screen = GetParam();
    TovoScreenManager::getInstance()->changeScene(screen.scene, false);
    EXPECT_EQ(recordingHost->count("showInterstitial"), screen.interstitial ? 1 : 0) << screen.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, InterstitialTest, ::testing::ValuesIn(tovoScreens()), NamedAfterPrintTo());

// Reads the table alone and needs no fixture. Entries without a function to make a view are passed
// over. The comparison is by order as well, so moving the rows of these scenes in the table would
// fail it too.
TEST(ScreenTableAds, OnlyTheIngredientBatterAndShowScenesOfTheGameAskForOne) {
    std::vector<int> asking;
    for (const TovoScreen& screen : tovoScreens())
        if (screen.makeView && screen.interstitial) asking.push_back(screen.scene);
    EXPECT_EQ(asking, (std::vector<int>{SCENE_SELECT, SCENE_BATTER, SCENE_SHOW}));
}

// The hiding is seen at once and the showing only when the new view is built at 1.1 s, so the
// banner stays away for the whole loading sequence.
TEST_F(FrameTest, EveryRequestHidesTheBannerAndTheBuiltViewShowsIt) {
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, true);
    EXPECT_EQ(recordingHost->count("hideBanner"), 1);
    EXPECT_EQ(recordingHost->count("showBanner"), 0);
    tickSeconds(1.1);
    EXPECT_EQ(recordingHost->count("showBanner"), 1);
    EXPECT_TRUE(TovoData::getInstance()->getBannerVisible());
}

TEST_F(FrameTest, TheLogoNeverShowsTheBanner) {
    TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
    EXPECT_EQ(recordingHost->count("showBanner"), 0);
}

// Nothing ticks after the request, so the effects must stop in the call itself. A looping effect
// is used because it would not end on its own and would otherwise play on into the next screen.
TEST_F(FrameTest, EveryRequestStopsSoundEffectsButNotTheMusic) {
    TovoSoundManager::getInstance()->onPlayBgSound("sound/bg.mp3");
    TovoSoundManager::getInstance()->onPlayLoopEffect("jiaoban.mp3");
    TovoScreenManager::getInstance()->changeScene(SCENE_CONE, true);
    EXPECT_TRUE(audio->playingEffects().empty());
    EXPECT_EQ(audio->musicState(), engine::MusicState::Playing);
}

// Covers zero, a negative number and a number the table has no screen for. The logo is put up
// before each one, so the empty layer shows that the old view was taken off and not merely that
// nothing was added. The UI node must be null then, not a pointer to the removed view.
TEST_F(FrameTest, ASceneIdOutsideTheRangeBuildsNothing) {
    for (int scene : {0, numberWithoutScreen(), -1}) {
        TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
        ASSERT_EQ(TovoMainLayer::getInstance()->getChildrenCount(), 1u);
        TovoScreenManager::getInstance()->changeScene(scene, false);
        EXPECT_EQ(TovoMainLayer::getInstance()->getChildrenCount(), 0u) << "scene " << scene;
        EXPECT_EQ(TovoMainLayer::getInstance()->getUINode(), nullptr);
    }
}

TEST_F(FrameTest, TheLoadingSequenceKeepsItsTimes) {
    TovoScreenManager::getInstance()->changeScene(SCENE_LOGO, false);
    Node* logo = TovoMainLayer::getInstance()->getUINode();
    ASSERT_NE(logo, nullptr);
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, true);
    // The scene number changes with the request, long before the view exists. Code that reads it
    // during loading therefore gets the screen being opened and not the one being left.
    EXPECT_EQ(TovoScreenManager::getInstance()->getCurrentScene(), SCENE_HOME);
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    ASSERT_EQ(effects->getChildrenCount(), 1u);
    ASSERT_EQ(loadingViews(), 1);
    tickSeconds(0.3);
    EXPECT_EQ(TovoMainLayer::getInstance()->getChildrenCount(), 0u);  // the old view goes at 0.3 s
    tickSeconds(0.7);
    EXPECT_EQ(TovoMainLayer::getInstance()->getUINode(), nullptr);
    tickSeconds(0.1);
    EXPECT_NE(TovoMainLayer::getInstance()->getUINode(), nullptr);  // built at 1.1 s
    EXPECT_EQ(loadingViews(), 1);
    tickSeconds(0.1);
    EXPECT_EQ(loadingViews(), 0);  // the loading view leaves at 1.2 s
}

// Going through another screen makes the second arrival a real rebuild of the title. The music is
// not stopped by scene changes, so starting it again would cut it back to its beginning.
TEST_F(FrameTest, TheMusicStartsOnlyOnTheFirstArrivalAtTheTitle) {
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    EXPECT_EQ(audio->startCount("sound/bg.mp3"), 1);
    EXPECT_TRUE(TovoData::getInstance()->getFirstHome());
}

TEST_F(FrameTest, AGrayLayerCoversTheWindow) {
    // Set before the view is made, and wider than the 1024 × 680 layout, so a layer sized to the
    // layout would leave part of the window bare.
    engine::Director::getInstance()->setWinSize({2160, 1080});
    auto view = TovoBaseView::create<TovoBaseView>();
    view->addGrayLayer();
    ASSERT_EQ(view->getChildrenCount(), 1u);
    Node* gray = view->getChildren()[0];
    ASSERT_GT(gray->getContentSize().width, 0);
    const engine::Rect box = gray->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0, 1e-3);
    EXPECT_NEAR(box.getMinY(), 0, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 2160, 1e-2);
    EXPECT_NEAR(box.getMaxY(), 1080, 1e-2);
}

}  // namespace

namespace {

class AnimationNodeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(fixturesDir() + "/layouts");
    }
};

TEST_F(AnimationNodeTest, AOneShotAnimationNodeRemovesItselfAfterItsDuration) {
    // The fixture's timeline lasts 60 frames: one second at 60 frames a second.
    auto node = TovoReaderManager::getActionNodeFromStudio("sample.csb", ALIGN_NONE, SCALE_NONE, false);
    TovoMainLayer::getInstance()->addChild(node);
    // Stops one frame short, at 59 of 60, to show that the node does not leave early; the next
    // tick plays the last frame and takes it off. The local reference keeps the node alive for the
    // final check.
    tickSeconds(1.0 - 1.0 / 60);
    EXPECT_EQ(node->getParent(), TovoMainLayer::getInstance());
    tickSeconds(1.0 / 60);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(AnimationNodeTest, ALoopingAnimationNodeStaysUntilItsOwnerRemovesIt) {
    auto node = TovoReaderManager::getActionNodeFromStudio("sample.csb", ALIGN_NONE, SCALE_NONE, true);
    TovoMainLayer::getInstance()->addChild(node);
    // Three times the length of the timeline, so a node that removed itself after one run would be
    // gone. The single running action shows that repeating does not pile up actions either.
    tickSeconds(3);
    EXPECT_EQ(node->getParent(), TovoMainLayer::getInstance());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// The result is a usable node and not null, so a caller can add it without a check; a missing
// layout then shows as nothing on screen.
TEST_F(AnimationNodeTest, AnUnreadableLayoutGivesAnEmptyNode) {
    auto node = TovoReaderManager::getNodeFromStudio("no-such-layout.csb", ALIGN_CENTER, SCALE_BIG, 1024, 680);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

}  // namespace

namespace {

class ViewListenerTest : public GameFixture {};

TEST_F(ViewListenerTest, AViewEnteringAgainListensOnce) {
    const std::size_t before = engine::Director::getInstance()->getEventDispatcher().listenerCount();
    auto view = TovoBaseView::create<TovoBaseView>();
    TovoMainLayer::getInstance()->addChild(view);
    // Taken off without cleanup, the view may keep its listener, so entering again must not add a
    // second one, or each touch would reach the view twice.
    view->removeFromParentAndCleanup(false);
    TovoMainLayer::getInstance()->addChild(view);
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher().listenerCount(), before + 1);
    view->removeFromParent();
    // The full removal has to bring the count back to where it began, so that no listener is left
    // pointing at a view that is gone. Counting from the earlier value leaves out listeners the
    // fixture may have added.
    EXPECT_EQ(engine::Director::getInstance()->getEventDispatcher().listenerCount(), before);
}

}  // namespace

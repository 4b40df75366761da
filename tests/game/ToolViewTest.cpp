// The tool panel's press, move and lift rules, its bookkeeping, and the drag image.
#include <gtest/gtest.h>

#include "tests/support/CaseNames.h"

#include "engine/events/InputEvent.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/tools/ToolView.h"
#include "tests/support/GameFixture.h"

using engine::InputEvent;
using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

// The anchor is the middle, so `at` is the centre of the piece. With the default 60 x 60 size, a
// piece at (100, 75) covers x 70 to 130 and y 45 to 105. The tag ties a "yingzi" shadow to its
// tool: both carry 1 for "a" and 2 for "b".
RefPtr<Node> piece(const char* name, int tag, Vec2 at, engine::Size size = {60, 60}) {
    auto n = Node::create();
    n->setName(name);
    n->setTag(tag);
    n->setContentSize(size);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(at);
    return n;
}

// A panel laid out in code: a shelf, tool "a" with its shadow below it, tool "b" with
// its shadow lying on top of it, a decoration, and two boxes.
class TestPanel : public ToolView {
public:
    // The order of the addChild calls is part of the layout, since a later sibling lies over an
    // earlier one. The shelf goes in first, under everything, and the shadow of "b" goes in after
    // "b" at the same spot. Inserting a piece also shifts the indices used by the home position
    // test.
    void onRun() override {
        auto root = Node::create();
        auto tool = Node::create();
        tool->setName("tool");
        auto group = Node::create();
        group->setName("g1");
        // Centred at (512, 75), the shelf covers x 0 to 1024 and y 0 to 150, so each other piece
        // lies wholly over it and a touch that misses or passes through a piece can still land on
        // the shelf.
        group->addChild(piece("bg", 0, {512, 75}, {1024, 150}));
        group->addChild(piece("yingzi", 1, {100, 50}));
        group->addChild(piece("a", 1, {100, 75}));
        group->addChild(piece("b", 2, {300, 75}));
        group->addChild(piece("yingzi", 2, {300, 75}));
        group->addChild(piece("noclick", 0, {500, 75}));
        group->addChild(piece("box_kai", 0, {700, 75}));
        group->addChild(piece("box_guan", 0, {700, 75}));
        group->addChild(piece("pan_kai", 0, {850, 75}));
        group->addChild(piece("pan_guan", 0, {850, 75}));
        tool->addChild(group);
        root->addChild(tool);
        setUINode(root);
        addChild(root);
    }
    // Counts the request before deciding, so refusals show up in `asked` too. On acceptance the
    // pressed node becomes the drop node before onDropBegin runs, as the drag works on that node.
    bool onToolDropBegan(engine::Touch* touch) override {
        ++asked;
        if (!accept) return false;
        setDropNode(getClickNode());
        onDropBegin(touch, "", sourceVisible, streak);
        return true;
    }
    // Counts only moves made while a drag is under way; without a drop node the call is ignored.
    void onToolDropMoved(engine::Touch* touch) override {
        if (!getDropNode()) return;
        ++moved;
        onDropMove(touch);
    }
    void onToolDropEnded(engine::Touch* touch) override {
        if (!getDropNode()) return;
        ++ended;
        onDropEnd(touch);
    }
    void onToolClick(engine::Touch*) override { ++clicks; }

    // Returns the first match in the group. Two pieces are called "yingzi", so the tests fetch a
    // tool's shadow through getYingZi instead.
    Node* named(const char* name) { return getUINode()->getChildByName("tool")->getChildByName("g1")->getChildByName(name); }

    // These switches are read when a drag is requested, so a test must set them before the move
    // that starts it.
    bool accept = true;
    bool sourceVisible = false;
    bool streak = false;
    int asked = 0, moved = 0, ended = 0, clicks = 0;
};

// The fixture holds its own reference besides the one in the tree. A test that needs the panel to
// die must also reset `panel`.
class ToolViewTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        panel = TovoBaseView::create<TestPanel>();
        TovoMainLayer::getInstance()->addUINode(panel);
    }
    void press(Vec2 at) { touch(InputEvent::Type::TouchBegan, at); }
    void moveTo(Vec2 at) { touch(InputEvent::Type::TouchMoved, at); }
    void lift(Vec2 at) { touch(InputEvent::Type::TouchEnded, at); }

    RefPtr<TestPanel> panel;
};

TEST_F(ToolViewTest, TransparentOrHiddenToolsCannotBePressed) {
    // The first pass has opacity 0 and visible set, the second has opacity 255 and visible
    // cleared, so each condition is tested alone.
    for (int hidden = 0; hidden < 2; ++hidden) {
        Node* a = panel->named("a");
        a->setOpacity(hidden ? 255 : 0);
        a->setVisible(!hidden);
        press({100, 75});
        // The check is against "a" and not for null, because the shelf underneath may take the
        // press instead.
        EXPECT_NE(panel->getClickNode(), a);
        lift({100, 75});
        EXPECT_EQ(panel->clicks, 0);
    }
}

TEST_F(ToolViewTest, AShadowLyingOnTopDoesNotBlockItsTool) {
    press({300, 75});
    EXPECT_EQ(panel->getClickNode(), panel->named("b"));
}

TEST_F(ToolViewTest, DecorationsNeverReactAndTheShelfOnlyHoldsTheTouch) {
    press({500, 75});  // the decoration lies over the shelf
    EXPECT_EQ(panel->getClickNode(), panel->named("bg"));
    // Moving up 225 points is far beyond the pull distance, and the lift comes 1 point from the
    // press, which would pass as a tap on a tool. Neither may have any effect on the shelf.
    moveTo({500, 300});
    lift({500, 76});
    EXPECT_EQ(panel->asked, 0);
    EXPECT_EQ(panel->clicks, 0);
}

// `move` and `lift` are offsets from the press point, not screen positions, and `clicks` is the
// count expected after the lift.
struct PullCase {
    const char* what;
    Vec2 move;
    bool asks;
    Vec2 lift;
    int clicks;
};

void PrintTo(const PullCase& c, std::ostream* os) { *os << c.what; }

class PullTest : public ToolViewTest, public ::testing::WithParamInterface<PullCase> {};

TEST_P(PullTest, OnlyAnUpwardPullOf60StartsADrag) {
    const PullCase& c = GetParam();
    panel->setDropType(TOOL_DROP_PULL);
    // Refusing the drag keeps the gesture open, so the lift can still be judged as a tap. This is
    // why "up by 60" expects one request and one click as well.
    panel->accept = false;
    const Vec2 start{100, 75};
    press(start);
    moveTo(start + c.move);
    EXPECT_EQ(panel->asked, c.asks ? 1 : 0) << c.what;
    lift(start + c.lift);
    EXPECT_EQ(panel->clicks, c.clicks) << c.what;
}

// The cases sit on both sides of two limits. An upward move of 59 does not ask and 60 does, while
// 120 sideways or 90 downward never counts. For the tap, 50.9 points from the press still clicks
// and 51 does not, whatever the move did before.
INSTANTIATE_TEST_SUITE_P(
    Pull, PullTest,
    ::testing::Values(PullCase{"sideways", {120, 0}, false, {40, 0}, 1}, PullCase{"downward", {0, -90}, false, {0, -50}, 1},
                      PullCase{"up but short of 60", {0, 59}, false, {0, 50}, 1},
                      PullCase{"up by 60", {0, 60}, true, {0, 50}, 1},
                      PullCase{"released 51 points away", {51, 0}, false, {51, 0}, 0},
                      PullCase{"released 50.9 points away is still a tap", {0, -50.9f}, false, {0, -50.9f}, 1}),
                         NamedAfterPrintTo());

// Two refusals followed by an acceptance bring `asked` to 3, and the fourth move leaves it there.
// `moved` is then 1, not 2: the move that starts the drag is not also reported as a drag move.
TEST_F(ToolViewTest, FreeDropAsksOnTheFirstMoveAndAgainAfterARefusal) {
    panel->setDropType(TOOL_DROP_FREE);
    panel->accept = false;
    press({100, 75});
    moveTo({101, 75});
    EXPECT_EQ(panel->asked, 1);
    moveTo({102, 75});
    EXPECT_EQ(panel->asked, 2);
    panel->accept = true;
    moveTo({103, 75});
    EXPECT_EQ(panel->asked, 3);
    moveTo({104, 75});
    EXPECT_EQ(panel->asked, 3);
    EXPECT_EQ(panel->moved, 1);
}

// The lift is at distance 0 from the press, which by distance alone would be a tap. Having started
// a drag must rule that out, so the end is counted and the click is not.
TEST_F(ToolViewTest, ADragEndingNearItsStartIsNotATap) {
    panel->setDropType(TOOL_DROP_FREE);
    press({100, 75});
    moveTo({110, 75});
    moveTo({100, 75});
    lift({100, 75});
    EXPECT_EQ(panel->clicks, 0);
    EXPECT_EQ(panel->ended, 1);
}

TEST_F(ToolViewTest, TheDragImageSitsOnTheEffectLayerAndSwallowsOtherFingers) {
    panel->setDropType(TOOL_DROP_FREE);
    press({100, 75});
    moveTo({120, 200});
    Node* image = TovoEffectLayer::getInstance()->getChildByName("drop_view");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getLocalZOrder(), 100);
    EXPECT_EQ(image->getPosition(), Vec2(120, 200));
    EXPECT_FALSE(panel->named("a")->isVisible());
    // `sourceVisible` is false here, so the shadow has to disappear along with its tool.
    EXPECT_FALSE(panel->getYingZi(panel->named("a"))->isVisible());
    touch(InputEvent::Type::TouchBegan, {300, 75}, 1);  // a second finger on "b"
    touch(InputEvent::Type::TouchEnded, {300, 75}, 1);
    EXPECT_EQ(panel->clicks, 0);
    lift({120, 200});
    // The image takes 0.3 s to fly back. Only after that is it gone, with the source and its
    // shadow showing again and the drop node cleared.
    tickSeconds(0.3);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
    EXPECT_TRUE(panel->named("a")->isVisible());
    EXPECT_TRUE(panel->getYingZi(panel->named("a"))->isVisible());
    EXPECT_EQ(panel->getDropNode(), nullptr);
}

// The switcher empties the effect layer at once and the main layer later (or at once):
// the drag image, its trail and the panel go while the finger is still down.
struct SwitchCase {
    const char* what;
    bool loading;     // behind the loading view: the panel outlives the drag image by 0.3 s
    bool liftFirst;   // the finger is lifted before the switch: the image is flying back
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.what; }

class SceneSwitchMidDrag : public ToolViewTest, public ::testing::WithParamInterface<SwitchCase> {};

// A scene is changed during or just after a drag, and the panel's pointers, the image and later
// touches are checked in turn. The gesture continues after the switch on purpose, as handlers may
// then run with their nodes already removed.
TEST_P(SceneSwitchMidDrag, LeavesNothingDanglingAndNothingBehind) {
    const SwitchCase& c = GetParam();
    // Only the tree owns the panel, as in the game.
    engine::WeakPtr<TestPanel> weakPanel(panel.get());
    panel->streak = true;
    panel->setDropType(TOOL_DROP_FREE);
    // The weak pointer has to be taken before this reset. If the fixture kept its reference, the
    // panel would outlive the switch and the last checks could not hold.
    panel.reset();
    press({100, 75});
    moveTo({120, 200});
    ASSERT_NE(TovoEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
    ASSERT_NE(weakPanel->getTrail(), nullptr);
    if (c.liftFirst) lift({120, 200});
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, c.loading);
    // An immediate switch may already have destroyed the panel. If it is still alive, its image
    // and trail pointers must be null right now, before any frame has run.
    if (TestPanel* alive = weakPanel.get()) {
        EXPECT_EQ(alive->getDropingView(), nullptr);
        EXPECT_EQ(alive->getTrail(), nullptr);
    }
    // The finger goes on moving and lifts over whatever is there now.
    if (!c.liftFirst) {
        moveTo({200, 300});
        moveTo({210, 310});
        lift({210, 310});
    }
    // Long enough for the loading view to come and go and for the 0.3 s by which the panel may
    // outlive the image.
    tickSeconds(1.5);
    EXPECT_EQ(weakPanel.get(), nullptr) << "the old screen's panel is gone";
    EXPECT_EQ(TovoEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
    // The new screen takes touches: no stale drag image swallows them.
    EXPECT_FALSE(TovoEffectLayer::getInstance()->onTouchBegan(nullptr, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Switch, SceneSwitchMidDrag,
                         ::testing::Values(SwitchCase{"at once, finger down", false, false},
                                           SwitchCase{"behind the loading view, finger down", true, false},
                                           SwitchCase{"at once, image flying back", false, true},
                                           SwitchCase{"behind the loading view, image flying back", true, true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so "at
                             // once, finger down" becomes "at_once__finger_down". The cast to
                             // unsigned char is needed because isalnum is undefined for negative
                             // values.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(ToolViewTest, AnImageFlyingBackAfterItsViewIsGoneLeavesTheLayer) {
    engine::WeakPtr<TestPanel> weakPanel(panel.get());
    panel->setDropType(TOOL_DROP_FREE);
    press({100, 75});
    moveTo({120, 200});
    lift({120, 200});  // flies back for 0.3 s
    // Leaving the tree and resetting the fixture's pointer drops both owners. The assertion that
    // follows confirms the view is really gone, so the image has to finish its 0.3 s flight and
    // remove itself without it.
    panel->removeFromParent();
    panel.reset();
    ASSERT_EQ(weakPanel.get(), nullptr);
    tickSeconds(0.35);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
}

// With false as the second argument there is no flight, yet the image is still on the layer
// straight after the call and leaves on the next frame. DROP_NODE_HIDE keeps the source hidden
// afterwards.
TEST_F(ToolViewTest, RemovingWithoutFlyBackWaitsForTheNextFrame) {
    panel->setDropType(TOOL_DROP_FREE);
    press({100, 75});
    moveTo({120, 200});
    panel->onRemoveDropView(DROP_NODE_HIDE, false);
    EXPECT_NE(TovoEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
    tickSeconds(1.0 / 60);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);
    EXPECT_FALSE(panel->named("a")->isVisible());
}

// Visibility and opacity are separate. The end of the drag sets the visible flag again but must
// not restore opacity, so a tool faded out during the drag stays unseen.
TEST_F(ToolViewTest, ShowingASourceMadeTransparentLeavesItOutOfSight) {
    panel->setDropType(TOOL_DROP_FREE);
    press({100, 75});
    moveTo({120, 200});
    panel->named("a")->setOpacity(0);
    lift({120, 200});
    tickSeconds(0.35);
    EXPECT_TRUE(panel->named("a")->isVisible());
    EXPECT_EQ(panel->named("a")->getOpacity(), 0);
}

// The trail and the drag image have different lifetimes: the trail goes at the lift itself, while
// the image stays for the flight back.
TEST_F(ToolViewTest, ATrailFollowsTheDragAndVanishesAtTheLift) {
    panel->setDropType(TOOL_DROP_FREE);
    panel->streak = true;
    press({100, 75});
    moveTo({150, 200});
    engine::MotionStreak* trail = panel->getTrail();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->getParent(), TovoEffectLayer::getInstance());
    EXPECT_EQ(trail->getPosition(), Vec2(150, 200));
    lift({150, 200});
    EXPECT_EQ(panel->getTrail(), nullptr);
    EXPECT_NE(TovoEffectLayer::getInstance()->getChildByName("drop_view"), nullptr);  // still flying back
}

TEST_F(ToolViewTest, ANewDragRemovesATrailLeftFromAnEarlierOne) {
    panel->streak = true;
    // No press is made in this test, so the drop node that onDropBegin works on is set by hand.
    panel->setDropNode(panel->named("a"));
    engine::Touch touch(0, {100, 75});
    panel->onDropBegin(&touch, "", true, true);
    // Holding a reference keeps the first trail alive after it is removed. Otherwise its address
    // could be reused for the second trail, which would spoil the comparison, and asking for its
    // parent would touch freed memory.
    RefPtr<Node> first = panel->getTrail();
    panel->onDropBegin(&touch, "", true, true);
    EXPECT_NE(panel->getTrail(), first.get());
    EXPECT_EQ(first->getParent(), nullptr);
}

// The counterpart of the hidden source: with `sourceVisible` set, neither the drag nor its end may
// hide the tool or its shadow.
TEST_F(ToolViewTest, AVisibleSourceKeepsItsShadowsDuringTheDrag) {
    panel->setDropType(TOOL_DROP_FREE);
    panel->sourceVisible = true;
    press({100, 75});
    moveTo({150, 200});
    EXPECT_TRUE(panel->named("a")->isVisible());
    EXPECT_TRUE(panel->getYingZi(panel->named("a"))->isVisible());
    lift({150, 200});
    tickSeconds(0.35);
    EXPECT_TRUE(panel->getYingZi(panel->named("a"))->isVisible());
}

// A drag view whose layout has no "tool" node: shadows are not its business.
class PlainDropView : public TovoDropView {
public:
    // The group hangs directly under the root, with the same names and tags as in the tool panel.
    // Only the missing "tool" level is different, so that alone decides how the shadow is treated.
    void onRun() override {
        auto root = Node::create();
        auto group = Node::create();
        group->addChild(piece("yingzi", 1, {100, 50}));
        group->addChild(piece("a", 1, {100, 75}));
        root->addChild(group);
        setUINode(root);
        addChild(root);
    }
};

TEST_F(ToolViewTest, WithoutAToolNodeShadowsAreLeftAlone) {
    auto view = TovoBaseView::create<PlainDropView>();
    TovoMainLayer::getInstance()->addChild(view);
    Node* group = view->getUINode()->getChildren()[0];
    Node* shadow = group->getChildByName("yingzi");
    view->setDropNode(group->getChildByName("a"));
    engine::Touch touch(0, {100, 75});
    view->onDropBegin(&touch, "", false, false);
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_FALSE(group->getChildByName("a")->isVisible());
    // The shadow is hidden by hand so that the end of the drag can be tested too. Had it stayed
    // visible, a drag end that wrongly showed shadows would go unnoticed.
    shadow->setVisible(false);
    view->onDropEnd(&touch);
    tickSeconds(0.35);
    EXPECT_FALSE(shadow->isVisible());
    EXPECT_TRUE(group->getChildByName("a")->isVisible());
}

// The tool is moved, hidden and made transparent, then reset. It returns from (400, 400) to its
// recorded (100, 75) and is visible again, but its opacity stays 0. The box goes back to closed,
// with "box_kai" hidden and "box_guan" shown.
TEST_F(ToolViewTest, InitToolBringsPiecesHomeAndVisibleButKeepsOpacity) {
    Node* a = panel->named("a");
    Node* shadow = panel->getYingZi(a);
    a->setPosition(400, 400);
    a->setVisible(false);
    a->setOpacity(0);
    shadow->setVisible(false);
    panel->onInitTool();
    EXPECT_EQ(a->getPosition(), Vec2(100, 75));
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(a->getOpacity(), 0);
    EXPECT_FALSE(panel->named("box_kai")->isVisible());
    EXPECT_TRUE(panel->named("box_guan")->isVisible());
}

// `given` names the piece passed in, or is null for none; the flags are the expected visibility of
// the two pictures of each box.
struct BoxCase {
    const char* given;
    bool boxOpen, boxClosed, panOpen, panClosed;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << (c.given ? c.given : "none"); }

class BoxTest : public ToolViewTest, public ::testing::WithParamInterface<BoxCase> {};

// Giving a closed picture opens that box and closes the other. Giving the open picture, "box_kai",
// closes its box, and null closes both, so at most one box is open after a call.
TEST_P(BoxTest, OpensOneBoxAndClosesTheOthers) {
    const BoxCase& c = GetParam();
    panel->onDecodeHeZiState(c.given ? panel->named(c.given) : nullptr);
    EXPECT_EQ(panel->named("box_kai")->isVisible(), c.boxOpen) << (c.given ? c.given : "none");
    EXPECT_EQ(panel->named("box_guan")->isVisible(), c.boxClosed) << (c.given ? c.given : "none");
    EXPECT_EQ(panel->named("pan_kai")->isVisible(), c.panOpen) << (c.given ? c.given : "none");
    EXPECT_EQ(panel->named("pan_guan")->isVisible(), c.panClosed) << (c.given ? c.given : "none");
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxTest,
                         ::testing::Values(BoxCase{nullptr, false, true, false, true},
                                           BoxCase{"box_guan", true, false, false, true},
                                           BoxCase{"box_kai", false, true, false, true},
                                           BoxCase{"pan_guan", false, true, true, false}),
                         NamedAfterPrintTo());

TEST_F(ToolViewTest, HomePositionsAreRecordedOnEnter) {
    const auto& homes = panel->getToolPositions();
    // Ten is the number of pieces in the group, so the shelf, the shadows and the decoration are
    // recorded as well as the tools.
    ASSERT_EQ(homes.size(), 10u);
    // Entries follow the order in which the pieces were added: "bg" is 0, the first shadow 1 and
    // "a" 2. The stored name is the group's name followed by the piece's, "g1" and "a", and the
    // tag is kept beside it.
    EXPECT_EQ(homes[2].name, "g1a");
    EXPECT_EQ(homes[2].tag, 1);
    EXPECT_EQ(homes[2].position, Vec2(100, 75));
}

}  // namespace

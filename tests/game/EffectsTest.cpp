// Hint hands, the press bounce, the effect layer's touch blocking, and the step-end cheer.
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/kitchen/StepEndView.h"
#include "tests/support/GameFixture.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

class EffectsTest : public GameFixture {
protected:
    // A 100 × 60 node at (300, 200) inside a parent scaled by 2 at the origin.
    Node* target(Vec2 anchor, Vec2 at = {300, 200}) {
        auto parent = Node::create();
        parent->setScale(2);
        TovoMainLayer::getInstance()->addChild(parent);
        auto n = Node::create();
        n->setContentSize({100, 60});
        n->setAnchorPoint(anchor);
        // The position is halved because the parent doubles it again: (300, 200) is stored as
        // (150, 100) and appears at (300, 200). The size is not halved, so on screen the node
        // measures 200 × 120.
        n->setPosition(at / 2);
        parent->addChild(n);
        // The raw pointer stays valid after the local references end, because the main layer holds
        // the parent and the parent holds the node.
        return n.get();
    }
    // Hands are told from the layer's other children by their local z-order 101, so click and move
    // hands count alike. A drag image, put at 100 further down, would not count.
    static int handsOnLayer() {
        int n = 0;
        for (const auto& child : TovoEffectLayer::getInstance()->getChildren()) n += child->getLocalZOrder() == 101;
        return n;
    }
};

TEST_F(EffectsTest, AClickHandTwiceLeavesOneAtTheSecondTarget) {
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    effects->addClickHead(target({0.5f, 0.5f}, {100, 100}), HEAD_CENTER);
    effects->addClickHead(target({0.5f, 0.5f}, {400, 300}), HEAD_CENTER);
    EXPECT_EQ(handsOnLayer(), 1);
    EXPECT_EQ(effects->getClickHead()->getPosition(), Vec2(400, 300));
}

TEST_F(EffectsTest, AClickHandPointsAtTheCentreWhateverTheAnchor) {
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    effects->addClickHead(target({0, 0}), HEAD_CENTER);
    // anchor (0, 0): the position plus half the scaled size (100 × 60 scaled by 2)
    EXPECT_EQ(effects->getClickHead()->getPosition(), Vec2(400, 260));
    effects->addClickHead(target({0.5f, 0.5f}), HEAD_CENTER);
    EXPECT_EQ(effects->getClickHead()->getPosition(), Vec2(300, 200));
    // HEAD_RIGHT moves the hand from the centre by half the width on screen: 300 + 200 / 2 = 400,
    // with y unchanged. HEAD_LEFT_TOP on the same target is expected at the centre point itself.
    effects->addClickHead(target({0.5f, 0.5f}), HEAD_RIGHT);
    EXPECT_EQ(effects->getClickHead()->getPosition(), Vec2(400, 200));
    effects->addClickHead(target({0.5f, 0.5f}), HEAD_LEFT_TOP);
    EXPECT_EQ(effects->getClickHead()->getPosition(), Vec2(300, 200));
}

TEST_F(EffectsTest, TheClickHandTapsThroughItsTwoPictures) {
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    effects->addClickHead(target({0.5f, 0.5f}), HEAD_CENTER);
    engine::Sprite* hand = effects->getClickHead();
    EXPECT_EQ(hand->getAnchorPoint(), Vec2(0.25f, 0.7f));
    // The pictures are looked at 0.35 s and 0.65 s after the hand appears, away from the moments
    // of change, so a frame of rounding does not decide the result.
    tickSeconds(0.35);
    EXPECT_EQ(hand->getPictureName(), "head4.png");
    tickSeconds(0.3);
    EXPECT_EQ(hand->getPictureName(), "head3.png");
}

TEST_F(EffectsTest, AMoveHandBetweenNodesAtOnePlaceStandsStill) {
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    // The two targets share a position but not an anchor, so their centres differ: (300, 200) and
    // (400, 260). That the hand stands still shows it travels between positions, unlike the click
    // hand, which is placed by centres. The 90 frames cover 1.5 s, enough for one trip, the return
    // and part of the next trip.
    effects->addMoveHead(target({0.5f, 0.5f}), target({0, 0}));
    engine::Sprite* hand = effects->getMoveHead();
    for (int i = 0; i < 90; ++i) {
        tickSeconds(1.0 / 60);
        ASSERT_EQ(hand->getPosition(), Vec2(300, 200)) << "frame " << i;
    }
}

TEST_F(EffectsTest, AMoveHandTravelsForeverAndRemovingItTwiceIsHarmless) {
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    effects->addMoveHead(target({0.5f, 0.5f}, {100, 100}), target({0.5f, 0.5f}, {300, 100}));
    tickSeconds(0.5);
    // The trip of 200 units takes 1.0 s, so halfway in time the hand is at 100 + 100 = 200. At
    // 1.02 s it has just started again, about 0.01 s × 200 = 2 units along, which the tolerance of
    // 4 takes in.
    EXPECT_NEAR(effects->getMoveHead()->getPositionX(), 200, 1e-3);
    tickSeconds(0.52);  // 1.0 s there, 0.01 s back, and on again from the start
    EXPECT_NEAR(effects->getMoveHead()->getPositionX(), 100, 4);
    effects->removeMoveHead();
    effects->removeMoveHead();
    EXPECT_EQ(handsOnLayer(), 0);
}

// The layer must not keep a pointer to a hand that left by itself. One hand is removed directly,
// the other by an action that needs a frame to run, hence the tick. The remove calls afterwards
// must cope with hands already gone.
TEST_F(EffectsTest, AHandTakenOffTheLayerSomeOtherWayIsForgotten) {
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    effects->addClickHead(target({0.5f, 0.5f}), HEAD_CENTER);
    effects->addMoveHead(target({0.5f, 0.5f}), target({0, 0}));
    effects->getClickHead()->removeFromParent();
    effects->getMoveHead()->runAction(engine::RemoveSelf::create());
    tickSeconds(1.0 / 60);
    EXPECT_EQ(effects->getClickHead(), nullptr);
    EXPECT_EQ(effects->getMoveHead(), nullptr);
    effects->removeClickHead();
    effects->removeMoveHead();
    EXPECT_EQ(handsOnLayer(), 0);
}

// The bounce is relative to the node's own scale: from 0.5 up to 0.6 at 0.2 s and back to 0.5. At
// 60 frames a second the callback belongs to frame 24, so after 12 + 11 frames it must not have
// come yet, and one frame later it must have come once.
TEST_F(EffectsTest, BigToSmallCallsBackAtFourTenths) {
    auto node = Node::create();
    node->setScale(0.5f);
    TovoMainLayer::getInstance()->addChild(node);
    int calls = 0;
    TovoEffectManager::getInstance()->playBigToSmall(node, [&calls] { ++calls; });
    tickSeconds(0.2);
    EXPECT_NEAR(node->getScale(), 0.6f, 1e-4);
    tickSeconds(0.2 - 1.0 / 60);
    EXPECT_EQ(calls, 0);
    tickSeconds(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getScale(), 0.5f, 1e-4);
    TovoEffectManager::getInstance()->playBigToSmall(node, nullptr);  // no callback: only the bounce
    tickSeconds(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(EffectsTest, TheEffectLayerSwallowsTouchesOnlyWhileADragImageIsOnIt) {
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    // Called directly with no touch and no event, so the answer can rest only on what is on the
    // layer.
    EXPECT_FALSE(effects->onTouchBegan(nullptr, nullptr));
    auto image = engine::Sprite::create();
    effects->addChild(image, 100, "drop_view");
    EXPECT_TRUE(effects->onTouchBegan(nullptr, nullptr));
    image->removeFromParent();
    EXPECT_FALSE(effects->onTouchBegan(nullptr, nullptr));
}

// The count takes in all children of the layer, so nothing else may be on it. At 50 a second and
// 1.1 s of life about 55 are alive at once; the tolerance of 5 is one batch. After the switch-off,
// 1.2 s is just longer than the life of the last star born.
TEST_F(EffectsTest, StarsAreBornFiveATenthAndGoneAfterTheirLife) {
    TovoEffectLayer* effects = TovoEffectLayer::getInstance();
    effects->setIsScreenStar(true);
    tickSeconds(0.1);
    EXPECT_EQ(effects->getChildrenCount(), 5u);
    tickSeconds(3);
    // 50 a second, each living 1.1 s
    EXPECT_NEAR(static_cast<double>(effects->getChildrenCount()), 55.0, 5.0);
    effects->setIsScreenStar(false);
    tickSeconds(1.2);
    EXPECT_EQ(effects->getChildrenCount(), 0u);
}

TEST_F(EffectsTest, BalloonsRiseFourAtOnceAndFourLaterEachGoneAtTheTop) {
    auto cheer = TovoBaseView::create<StepEndView>();
    TovoMainLayer::getInstance()->addChild(cheer);
    ASSERT_EQ(cheer->getChildrenCount(), 8u);
    // The heights are noted before any time passes. Later they are matched by index, which holds
    // only while all eight balloons are still children.
    std::vector<float> startY;
    for (const auto& b : cheer->getChildren()) startY.push_back(b->getPositionY());
    tickSeconds(0.1);
    int moving = 0;
    for (std::size_t i = 0; i < 8; ++i) moving += cheer->getChildren()[i]->getPositionY() > startY[i];
    EXPECT_EQ(moving, 4);
    tickSeconds(0.75);
    moving = 0;
    for (std::size_t i = 0; i < 8; ++i) moving += cheer->getChildren()[i]->getPositionY() > startY[i];
    EXPECT_EQ(moving, 8);
    for (std::size_t i = 0; i < 4; ++i) {
        // The first four stand at fifths of the 1024 width: 204.8, 409.6, 614.4 and 819.2, which
        // leaves equal gaps at both sides.
        const Node* b = cheer->getChildren()[i];
        EXPECT_FLOAT_EQ(b->getPositionX(), 1024.0f / 5 * static_cast<float>(i + 1));
    }
    // The 0.85 s already run is taken off, so the clock reaches 2.9 + 0.8 = 3.7 s in all, when the
    // later four have had time to reach the top too. The single cheer sound is shared by all
    // eight.
    tickSeconds(2.9 + 0.8 - 0.85);
    EXPECT_EQ(cheer->getChildrenCount(), 0u);
    EXPECT_EQ(audio->startCount("hecai.mp3"), 1);
}

}  // namespace

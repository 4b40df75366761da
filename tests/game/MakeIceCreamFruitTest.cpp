// The cutting board: laying a fruit, the knife's blade following the dashed lines in
// order, starting over with another fruit, the way back to the machine, and the fruit
// and flavour of this scene ending up in the soft-serve.
#include "tests/game/MakeIceCreamFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

// Drives the cutting board with touches on the manual clock and checks the dashes, the pieces, the
// recorded fruit number and the return to the machine. SetUp opens the machine and brings the
// board in directly, without the pours. A typical test lays a fruit, waits for its first line,
// picks up the knife and moves the blade along the dashes. Touches use up frames too, so the waits
// around the half-second delays are counted together with them.
class MakeIceCreamFruitTest : public MakeIceCreamFixture {
protected:
    void SetUp() override {
        MakeIceCreamFixture::SetUp();
        // A known starting number lets a test see that nothing was recorded. The base fixture
        // saved the earlier value before this and restores it in TearDown.
        data->setShuiGuoNum(1);
        openMachine();
        scene->addShuiGuo();
    }
    static void frames(int n) { tickSeconds(n / 60.0); }
    // Counts each dash's own flag, not the line's, so a hidden line with no dash cut still gives
    // its full number.
    int visibleDashes(const char* fruit, const char* line) {
        int n = 0;
        for (const auto& d : part(fruit, line)->getChildren()) n += d->isVisible() ? 1 : 0;
        return n;
    }
    // A fruit laid and its first line shown.
    void layAndWait(const char* fruit) {
        layFruit(fruit);
        // 0.55 s is 33 frames, just past the 30 after which the first line shows.
        tickSeconds(0.55);
    }
};

TEST_F(MakeIceCreamFruitTest, AFruitLaidOnTheBoardIsRecordedAndItsFirstLineShowsHalfASecondLater) {
    layFruit("li");
    EXPECT_EQ(data->getShuiGuoNum(), board("li")->getTag());
    EXPECT_EQ(scene->getShuiGuoView()->getCurrentFruit(), board("li"));
    EXPECT_TRUE(shown(part("li", "icon")));
    for (const char* hidden : {"xuxian1", "xuxian2", "icon1_1", "icon1_2", "icon2_2", "icon2_3"})
        EXPECT_FALSE(part("li", hidden)->isVisible()) << hidden;
    EXPECT_EQ(visibleDashes("li", "xuxian1"), static_cast<int>(part("li", "xuxian1")->getChildrenCount()));
    for (const char* other : {"caomei", "mangguo", "mihoutao", "lanmei"}) EXPECT_FALSE(board(other)->isVisible());
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    // The two waits bracket the half second: after 28 frames the line is still hidden, after 30 it
    // shows.
    frames(28);
    EXPECT_FALSE(part("li", "xuxian1")->isVisible());
    frames(2);
    EXPECT_TRUE(shown(part("li", "xuxian1")));
    EXPECT_FALSE(part("li", "xuxian2")->isVisible());
    ASSERT_NE(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);  // from the knife to the fruit
}

// The knife picked up before the first line shows: the line still comes, but no hand
// from the knife's empty place to the fruit, during the cuts or after them.
TEST_F(MakeIceCreamFruitTest, TheKnifeTakenBeforeTheFirstLineGetsNoHandPointingFromItsEmptyPlace) {
    TovoEffectLayer::getInstance()->removeMoveHead();  // the pouring's, left by the shortcut to the board
    layFruit("li");
    tickSeconds(0.35);  // the fruit's hidden drag image has gone home
    ASSERT_EQ(dragImage(), nullptr);
    pickKnife();
    tickSeconds(0.1);
    ASSERT_TRUE(shown(part("li", "xuxian1")));
    EXPECT_EQ(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
    cutLine("li", "xuxian1");
    tickSeconds(0.6);
    cutLine("li", "xuxian2");
    EXPECT_TRUE(shown(part("li", "icon2_3")));
    EXPECT_EQ(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
    touch(Type::TouchEnded, at(fruitTool("dao")));
}

TEST_F(MakeIceCreamFruitTest, AFruitReleasedOffTheBoardFliesBackAndOnlyItsHandGoes) {
    const Vec2 home = at(fruitTool("mangguo"));
    touch(Type::TouchBegan, home);
    touch(Type::TouchMoved, home + Vec2{4, 4});
    ASSERT_NE(dragImage(), nullptr);
    EXPECT_EQ(picture(dragImage()), "4/2/shuiguo26.png");
    // While the fruit is dragged, the hand points at the board as the place to drop it.
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead()->getPosition(), at(board("anban")));
    touch(Type::TouchMoved, {980, 620});
    touch(Type::TouchEnded, {980, 620});
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    EXPECT_EQ(scene->getShuiGuoView()->getCurrentFruit(), nullptr);
    // Still the number from SetUp: a release off the board records nothing.
    EXPECT_EQ(data->getShuiGuoNum(), 1);
    // Longer than the 0.3 s flight home, after which the drag image is gone and the tool in the
    // panel is fully opaque again.
    tickSeconds(0.35);
    EXPECT_EQ(dragImage(), nullptr);
    EXPECT_TRUE(shown(fruitTool("mangguo")));
    EXPECT_EQ(fruitTool("mangguo")->getOpacity(), 255);
}

TEST_F(MakeIceCreamFruitTest, TheKnifeBeforeAnyFruitOnlyMoves) {
    pickKnife();
    for (Vec2 p : {Vec2{400, 500}, Vec2{460, 400}, Vec2{470, 300}}) {
        bladeTo(p);
        // The image's centre follows the finger, and the blade offset is half the image to the
        // left and up. For a 100 by 80 image at scale 1 the offset is (-50, 40), so aiming the
        // blade at (400, 500) puts the centre at (450, 460).
        EXPECT_NEAR(dragImage()->getPositionX(), p.x - bladeOffset().x, 0.01);
        EXPECT_NEAR(dragImage()->getPositionY(), p.y - bladeOffset().y, 0.01);
    }
    touch(Type::TouchEnded, {470, 300});
    EXPECT_EQ(audio->startCount("qie.mp3"), 0);
    for (const char* fruit : MakeIceCreamShuiGuoView::kFruits) EXPECT_FALSE(board(fruit)->isVisible());
}

TEST_F(MakeIceCreamFruitTest, TheBladeIsTheDragImagesTopLeftCornerNotTheFinger) {
    layAndWait("caomei");
    pickKnife();
    touch(Type::TouchMoved, at(dash("caomei", "xuxian1", 0)));  // the finger itself on the first dash
    EXPECT_TRUE(dash("caomei", "xuxian1", 0)->isVisible());
    bladeOver(dash("caomei", "xuxian1", 0));
    EXPECT_FALSE(dash("caomei", "xuxian1", 0)->isVisible());
    touch(Type::TouchEnded, {900, 100});
}

TEST_F(MakeIceCreamFruitTest, DashesCutOutOfOrderCountForNothingAndInOrderTheyCompleteTheLine) {
    layAndWait("mihoutao");
    pickKnife();
    const int dashes = static_cast<int>(part("mihoutao", "xuxian1")->getChildrenCount());
    ASSERT_GE(dashes, 3);
    // Stops at 1 because dash 0 is the one due next; touching it would start the cut. With five
    // dashes the blade visits 4, 3, 2, 1 and none disappears.
    for (int i = dashes - 1; i >= 1; --i) bladeOver(dash("mihoutao", "xuxian1", i));  // from the wrong end
    EXPECT_EQ(visibleDashes("mihoutao", "xuxian1"), dashes);
    bladeOver(dash("mihoutao", "xuxian1", 0));
    // Dash 1 is due now, so dash 2 stays and only dash 0 is missing from the count.
    bladeOver(dash("mihoutao", "xuxian1", 2));  // skipping one
    EXPECT_EQ(visibleDashes("mihoutao", "xuxian1"), dashes - 1);
    // Leaves out the last dash, so the checks below can show that the fruit stays whole and silent
    // until the line is complete. Dash 2, refused before, is accepted in its turn.
    for (int i = 1; i < dashes - 1; ++i) bladeOver(dash("mihoutao", "xuxian1", i));
    EXPECT_TRUE(part("mihoutao", "icon")->isVisible());
    EXPECT_EQ(audio->startCount("qie.mp3"), 0);
    bladeOver(dash("mihoutao", "xuxian1", dashes - 1));  // the cut's frame is the wait's first
    EXPECT_EQ(audio->startCount("qie.mp3"), 1);
    EXPECT_FALSE(part("mihoutao", "icon")->isVisible());
    EXPECT_FALSE(part("mihoutao", "xuxian1")->isVisible());
    EXPECT_TRUE(part("mihoutao", "icon1_1")->isVisible());
    EXPECT_TRUE(part("mihoutao", "icon1_2")->isVisible());
    // With the cut's own frame this makes 29, one short of the half second; the next frame brings
    // the second line.
    frames(28);
    EXPECT_FALSE(part("mihoutao", "xuxian2")->isVisible());
    frames(1);
    EXPECT_TRUE(shown(part("mihoutao", "xuxian2")));
    touch(Type::TouchEnded, {900, 100});
}

TEST_F(MakeIceCreamFruitTest, TheSecondCutSplitsThePieceAndTheMachineReturnsHalfASecondLater) {
    layAndWait("lanmei");
    pickKnife();
    cutLine("lanmei", "xuxian1");
    // The second line must have appeared before the blade runs along it.
    tickSeconds(0.55);
    cutLine("lanmei", "xuxian2");
    EXPECT_EQ(audio->startCount("qie.mp3"), 2);
    // The second cut replaces only icon1_2, by icon2_2 and icon2_3; icon1_1 stays as it was.
    EXPECT_TRUE(part("lanmei", "icon1_1")->isVisible());
    EXPECT_FALSE(part("lanmei", "icon1_2")->isVisible());
    EXPECT_TRUE(part("lanmei", "icon2_2")->isVisible());
    EXPECT_TRUE(part("lanmei", "icon2_3")->isVisible());
    bladeOver(dash("lanmei", "xuxian1", 0));  // nothing is left to cut
    EXPECT_EQ(audio->startCount("qie.mp3"), 2);
    touch(Type::TouchEnded, {900, 100});
    frames(26);  // with the cut's, the miss's and the lift's frames: 29
    EXPECT_TRUE(scene->getShuiGuoView()->isVisible());
    frames(1);
    EXPECT_FALSE(scene->getShuiGuoView()->isVisible());
    EXPECT_TRUE(scene->getFuShiView()->isVisible());
    // The slices are looked up by the literal tag 5, so this check relies on lanmei carrying that
    // number in the layouts.
    EXPECT_TRUE(mix("shuiguo")->getChildByTag(5)->isVisible());
}

// The fruits below are laid quickly enough to beat the half second after a cut: the
// knife lifted, home in 0.3 s, and a short drag.
TEST_F(MakeIceCreamFruitTest, AFruitLaidMidCutStartsOverWholeAndRecordsItsOwnNumber) {
    layAndWait("caomei");
    pickKnife();
    cutLine("caomei", "xuxian1");
    touch(Type::TouchEnded, {900, 100});
    tickSeconds(0.3);
    // At one frame a touch, the cut, the lift, 18 frames of waiting and this drag's seven touches
    // come to 27, under the 30 of the pending line. The default 20 steps would make it 42, too
    // late.
    layFruit("mangguo", 5);  // before the strawberry's second line has come
    EXPECT_EQ(data->getShuiGuoNum(), board("mangguo")->getTag());
    EXPECT_FALSE(board("caomei")->isVisible());
    EXPECT_TRUE(part("mangguo", "icon")->isVisible());
    tickSeconds(0.55);
    EXPECT_TRUE(part("mangguo", "xuxian1")->isVisible());
    EXPECT_FALSE(part("mangguo", "xuxian2")->isVisible());
}

TEST_F(MakeIceCreamFruitTest, TheSameFruitLaidAgainMidCutStartsWholeWithOnlyItsFirstLine) {
    layAndWait("caomei");
    pickKnife();
    cutLine("caomei", "xuxian1");
    touch(Type::TouchEnded, {900, 100});
    tickSeconds(0.3);
    layFruit("caomei", 5);
    EXPECT_TRUE(part("caomei", "icon")->isVisible());
    EXPECT_FALSE(part("caomei", "icon1_1")->isVisible());
    EXPECT_EQ(visibleDashes("caomei", "xuxian1"), static_cast<int>(part("caomei", "xuxian1")->getChildrenCount()));
    // Long enough for both the new first line and the old cut's second line, had that one still
    // been pending.
    tickSeconds(1.0);
    // The first cut's pending second line was cancelled: only the new first line shows.
    EXPECT_TRUE(part("caomei", "xuxian1")->isVisible());
    EXPECT_FALSE(part("caomei", "xuxian2")->isVisible());
    EXPECT_FLOAT_EQ(part("caomei", "icon")->getScale(), 1.0f);
}

TEST_F(MakeIceCreamFruitTest, AFruitLaidRightAfterTheSecondCutKeepsTheBoard) {
    layAndWait("li");
    pickKnife();
    cutLine("li", "xuxian1");
    tickSeconds(0.55);
    cutLine("li", "xuxian2");
    touch(Type::TouchEnded, {900, 100});
    tickSeconds(0.3);
    layFruit("lanmei", 5);
    // Well past the half second after which a second cut brings the machine back, so a board still
    // visible means that return was dropped.
    tickSeconds(1.0);
    EXPECT_TRUE(scene->getShuiGuoView()->isVisible());
    EXPECT_EQ(data->getShuiGuoNum(), board("lanmei")->getTag());
}

// Derives from the base fixture directly, so the scene is still at its opening and the test plays
// every stage itself.
class MakeIceCreamWholeStepTest : public MakeIceCreamFixture {};

TEST_F(MakeIceCreamWholeStepTest, TheSoftServeCombinesTheFlavourAndTheFruitChosenInThisScene) {
    // Both numbers start at 1, so a picture for flavour 4 and fruit 3 can come only from the
    // choices made below.
    data->setShuiGuoNum(1);
    data->setNaiYouNum(1);
    playToBackButton("mangguo");
    // playToBackButton waits fixed times and checks nothing about the button, so its presence is
    // confirmed before the tap.
    ASSERT_TRUE(shown(mixTool("back")));
    tapOn(mixTool("back"));
    placeCone();
    chooseFlavour(4);
    tapOn(front("kaiguan"));
    // The picture's name joins the flavour and the fruit: 4 was chosen in the popup, and 3 is the
    // number recorded when mangguo was laid.
    EXPECT_EQ(picture(front("dantong")->getChildByName("naiyou")), "4/1/4_3.png");
}

}  // namespace

// The soft-serve machine's front: the lid, the cone under the spout, the flavour popup,
// the lever and what the scene lets through to the views below while they are shown.
#include "engine/scene/ParticleSystem.h"
#include "tests/game/MakeIceCreamFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

// Looks at every match, because a hidden node with this picture may come before one that is shown.
bool nextShown() {
    for (Node* n : scenario::findNodes("@mainbtn_next.png"))
        if (scenario::isShown(n)) return true;
    return false;
}

// Tests here mostly call addZhengShi() themselves to jump to serving, which spares them the mixing
// and the fruit.
class MakeIceCreamServeTest : public MakeIceCreamFixture {
protected:
    // The lid tapped (its hand goes), then straight on to serving.
    void startServing() {
        openMachine();
        scene->addZhengShi();
    }
    // Asks the scene itself whether it would take a touch, without sending the touch through the
    // game. A true result would keep the touch from the views below; no end follows, so this suits
    // points where false is expected.
    bool sceneClaims(Vec2 p) {
        engine::Touch t(0, p);
        return scene->onTouchBegan(&t, nullptr);
    }
};

// The name naiyou stands on two nodes: the one under dantong is the soft serve on the cone, and
// the one found by front() is the flavour button. The cone is at opacity 1, hardly visible yet
// present as the place to drop onto.
TEST_F(MakeIceCreamServeTest, TheOpeningShowsTheMachineWithTheHandOnTheLidAndNoConeYet) {
    EXPECT_TRUE(shown(front("kaikou")));
    EXPECT_EQ(front("dantong")->getOpacity(), 1);
    EXPECT_FALSE(front("dantong")->getChildByName("naiyou")->isVisible());
    EXPECT_FALSE(shown(front("dantongbtn")));
    EXPECT_FALSE(scene->getFuShiView()->isVisible());
    EXPECT_FALSE(scene->getShuiGuoView()->isVisible());
    EXPECT_FALSE(nextShown());
    ASSERT_NE(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead()->getPosition(), at(front("kaikou")));
}

// With the mix view or the fruit board up, the scene must refuse touches even where its own hidden
// lid and lever stand, since the view on show needs them. The point 512, 340 is the middle of a
// 1024 by 680 window.
TEST_F(MakeIceCreamServeTest, TheLidOpensTheMixViewAndThenTheSceneClaimsNoTouch) {
    const Vec2 lid = at(front("kaikou"));
    const Vec2 lever = at(front("kaiguan"));
    openMachine();
    EXPECT_FALSE(front("kaikou")->isVisible());
    EXPECT_FALSE(scene->getUINode()->isVisible());
    EXPECT_TRUE(scene->getFuShiView()->isVisible());
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    EXPECT_NE(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);  // from the water to its place
    for (Vec2 p : {lid, lever, at(front("dantong_big")), Vec2{512, 340}}) EXPECT_FALSE(sceneClaims(p));
    scene->addShuiGuo();
    EXPECT_TRUE(scene->getShuiGuoView()->isVisible());
    EXPECT_FALSE(scene->getFuShiView()->isVisible());
    for (Vec2 p : {lid, lever, at(board("anban"))}) EXPECT_FALSE(sceneClaims(p));
}

// Opacity 255 on the lever means it has not been used: a pull that counts sets it to 254, as the
// later tests show. Neither the sound nor the popup may start without a cone.
TEST_F(MakeIceCreamServeTest, BeforeTheConeTheFlavourButtonAndTheLeverDoNothing) {
    scene->addZhengShi();
    EXPECT_FALSE(sceneClaims(at(front("naiyou"))));
    EXPECT_FALSE(sceneClaims(at(front("kaiguan"))));
    tapOn(front("kaiguan"));
    EXPECT_EQ(front("kaiguan")->getOpacity(), 255);
    EXPECT_EQ(audio->startCount("jibingjilin.mp3"), 0);
    EXPECT_EQ(popupLayout(), nullptr);
}

// The number kept from the cone step goes into the picture's name, so 3 gives dantong_ui3.png. It
// is set before addZhengShi(), which is when the button is shown.
TEST_F(MakeIceCreamServeTest, TheConeButtonShowsTheConeOfTheConeStepWhenServingStarts) {
    data->setDanTongNum(3);
    scene->addZhengShi();
    EXPECT_TRUE(shown(front("dantongbtn")));
    EXPECT_EQ(picture(front("dantongbtn")), "3/1/dantong_ui3.png");
    EXPECT_NE(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
}

// A missed drop does not send the cone home as a missed pour does: it stays at 860, 420, give or
// take half a unit, and no hand appears. The place keeps its opacity of 1 until the second drag,
// which raises it to 255, hides the button and plays the only success sound.
TEST_F(MakeIceCreamServeTest, AConeReleasedOffItsPlaceStaysThereWithoutAHandAndASecondDragPlacesIt) {
    data->setDanTongNum(2);
    startServing();
    const Vec2 away{860, 420};
    drag(at(front("dantongbtn")), away);
    EXPECT_TRUE(shown(front("dantongbtn")));
    EXPECT_NEAR(at(front("dantongbtn")).x, away.x, 0.5);
    EXPECT_NEAR(at(front("dantongbtn")).y, away.y, 0.5);
    EXPECT_EQ(front("dantong")->getOpacity(), 1);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), nullptr);

    placeCone();
    EXPECT_FALSE(front("dantongbtn")->isVisible());
    EXPECT_EQ(front("dantong")->getOpacity(), 255);
    EXPECT_EQ(picture(front("dantong")), "4/1/tong2.png");
    EXPECT_EQ(audio->startCount("tuozhuai_success.mp3"), 1);
    ASSERT_NE(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead()->getPosition(), at(front("naiyou")));
}

// Opacity serves as a mark of use: 255 is untouched, and 254 is set once the button or lever has
// answered, a change too small to see. The lever is tried three times: before the popup, under it
// and after "yes", and just the last try may pull it and start the sound.
TEST_F(MakeIceCreamServeTest, TheLeverAnswersOnlyOnceThePopupHasBeenOpened) {
    scene->addZhengShi();
    placeCone();
    tapOn(front("kaiguan"));
    EXPECT_EQ(front("kaiguan")->getOpacity(), 255);
    tapOn(front("naiyou"));
    EXPECT_EQ(front("naiyou")->getOpacity(), 254);
    ASSERT_NE(popupLayout(), nullptr);
    tapOn(front("kaiguan"));  // the popup is open: it takes the touch
    EXPECT_EQ(front("kaiguan")->getOpacity(), 255);
    tapOn(popupLayout()->getChildByName("yes"));
    EXPECT_EQ(popupLayout(), nullptr);
    // Closing the popup sends the hand on to the lever, the next thing to press.
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead()->getPosition(), at(front("kaiguan")));
    tapOn(front("kaiguan"));
    EXPECT_EQ(front("kaiguan")->getOpacity(), 254);
    EXPECT_EQ(audio->startCount("jibingjilin.mp3"), 1);
}

TEST_F(MakeIceCreamServeTest, ThePopupTakesEveryTouchAndTheLastFlavourPickedCounts) {
    scene->addZhengShi();
    placeCone();
    tapOn(front("naiyou"));
    Node* popup = popupLayout();
    ASSERT_NE(popup, nullptr);
    // The flavours share the name naiyou and differ by tag, so a search by name alone could not
    // tell them apart. The cast on the null result gives both returns the same type, which the
    // lambda needs.
    auto choice = [&](int tag) {
        for (const auto& child : popup->getChildren())
            if (child->getName() == "naiyou" && child->getTag() == tag) return child.get();
        return static_cast<Node*>(nullptr);
    };
    // The count so far is the base for the later check, as opening the popup may have clicked
    // already.
    const int clicks = audio->startCount("click_btn.mp3");
    tapOn(choice(3));
    tapOn(choice(2));
    EXPECT_EQ(data->getNaiYouNum(), 2);
    // Flavour 3 was picked first and must turn white again once 2 is picked, so one choice at most
    // is grey.
    for (int tag = 1; tag <= MakeIceCreamView::kFlavours; ++tag)
        EXPECT_EQ(choice(tag)->getColor(), tag == 2 ? engine::Color3B::GRAY : engine::Color3B::WHITE) << tag;
    // A touch beside the buttons is still claimed, which keeps it from the machine behind. It
    // makes no click, so the count stays at the two picks, and it does not close the popup.
    engine::Touch off(0, {30, 30});  // nowhere near a button
    auto* view = dynamic_cast<TovoBaseView*>(popup->getParent());
    EXPECT_TRUE(view->onTouchBegan(&off, nullptr));
    view->onTouchEnded(&off, nullptr);
    EXPECT_EQ(audio->startCount("click_btn.mp3"), clicks + 2);
    EXPECT_NE(popupLayout(), nullptr);
    tapOn(popup->getChildByName("yes"));
    EXPECT_EQ(popupLayout(), nullptr);
    EXPECT_EQ(picture(front("naiyou")), "4/1/naiyouji_ui2.png");
}

// Opening the popup and pressing "yes" must not reset the choice: 3 stays in the data and the
// button shows naiyouji_ui3.png.
TEST_F(MakeIceCreamServeTest, ConfirmingWithoutAPickKeepsTheFlavourThereWas) {
    data->setNaiYouNum(3);
    scene->addZhengShi();
    placeCone();
    tapOn(front("naiyou"));
    ASSERT_NE(popupLayout(), nullptr);
    tapOn(popupLayout()->getChildByName("yes"));
    EXPECT_EQ(data->getNaiYouNum(), 3);
    EXPECT_EQ(picture(front("naiyou")), "4/1/naiyouji_ui3.png");
}

// Flavour 2 and fruit 4 together name the picture 2_4.png. The pull puts the soft serve at its low
// start with scale 0, and within a second it grows back to full size at its place.
TEST_F(MakeIceCreamServeTest, TheSoftServeGrowsOutOfTheConeAndTheCheerComesTwoSecondsAfterTheFirstPull) {
    data->setShuiGuoNum(4);
    scene->addZhengShi();
    placeCone();
    chooseFlavour(2);
    Node* cream = front("dantong")->getChildByName("naiyou");
    // Read before the pull, because the pull moves the node down to its starting height.
    const Vec2 rest = cream->getPosition();
    tapOn(front("kaiguan"));
    EXPECT_TRUE(cream->isVisible());
    EXPECT_EQ(picture(cream), "4/1/2_4.png");
    EXPECT_FLOAT_EQ(cream->getPositionY(), MakeIceCreamView::kCreamStartY);
    EXPECT_FLOAT_EQ(cream->getScale(), 0);
    // The pull's own frame counts: the sequences start stepping in it.
    tickSeconds(1.0 - 1.0 / 60);
    // This pull must change nothing: a restart would put the scale back to 0, and a second cheer
    // would be due a second after the first.
    tapOn(front("kaiguan"));  // a second pull, one second after the first
    EXPECT_EQ(audio->startCount("jibingjilin.mp3"), 1);
    EXPECT_FLOAT_EQ(cream->getScale(), 1);
    EXPECT_EQ(cream->getPosition(), rest);
    EXPECT_FALSE(nextShown());
    EXPECT_EQ(stepEnds(), 0);
    // Counting one frame for each tap, this is frame 119 from the first pull, just before two
    // seconds. The two frames after it pass the mark.
    tickSeconds(1.0 - 2.0 / 60);
    EXPECT_FALSE(nextShown());
    tickSeconds(2.0 / 60);
    EXPECT_TRUE(nextShown());
    EXPECT_EQ(stepEnds(), 1);
    // Three more seconds would bring out a second cheer from the second pull, so the count must
    // still be 1.
    tickSeconds(3.0);
    EXPECT_EQ(stepEnds(), 1);
}

TEST_F(MakeIceCreamServeTest, ColdVapourRisesAtTheNozzleAsTheSoftServeStarts) {
    scene->addZhengShi();
    placeCone();
    chooseFlavour(1);
    // Counts the particle systems on the effect layer. The count is taken before the pull as well,
    // so systems left by earlier steps do not matter.
    auto vapours = [] {
        int n = 0;
        for (const auto& child : TovoEffectLayer::getInstance()->getChildren())
            n += dynamic_cast<engine::ParticleSystem*>(child.get()) ? 1 : 0;
        return n;
    };
    const int before = vapours();
    tapOn(front("kaiguan"));
    // The two waits put the start of the vapour between about 0.25 and 0.37 s after the pull, and
    // exactly one system must be added.
    tickSeconds(0.25);
    EXPECT_EQ(vapours(), before);
    tickSeconds(0.1);
    EXPECT_EQ(vapours(), before + 1);
}

}  // namespace

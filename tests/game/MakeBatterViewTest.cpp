// The batter step: whose turn it is, how drops on the counter are judged, pouring and
// cracking, the whisk's splashes and the towel, driven by touches on the manual clock.
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoSDKManager.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeBatterView.h"
#include "game/kitchen/StepEndView.h"
#include "game/tools/TovoTargetOutline.h"
#include "tests/support/GameFixture.h"

using engine::InputEvent;
using engine::Node;
using engine::Vec2;

namespace {

// Plays the batter step through simulated touches and a manual clock, then checks the counter
// spots, the bowl's layers, the tool panel's turn and the sounds started. An ingredient goes from
// the panel to its spot by a drag, and from the spot into the bowl by a tap whose animation must
// end before the next tool gets its turn. The helpers build on each other in that order, so a test
// reaches a late stage by playing the earlier ones. Further suites load the animation files and
// check that they move, and that the pourings tip over the bowl.
class MakeBatterTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The sound switch outlives a test; these tests count the sounds the step plays.
        if (!TovoSoundManager::getInstance()->getIsSoundOn()) TovoSoundManager::getInstance()->onPlaySound();
        TovoScreenManager::getInstance()->changeScene(SCENE_BATTER, false);
        // The cast gives null if another view is on the main layer, and the assertion then keeps
        // the test body from running on a null pointer.
        view = dynamic_cast<MakeBatterView*>(TovoMainLayer::getInstance()->getUINode());
        ASSERT_NE(view, nullptr);
        panel = view->getToolView();
        ASSERT_NE(panel, nullptr);
        tickSeconds(0.1);
    }

    Node* spot(const char* name) { return view->getUINode()->getChildByName(name); }
    // The bowl's layers share names with the spots on the counter, mianfen for one, so the search
    // has to start at the bowl.
    Node* bowl(const char* name) { return spot("wan")->getChildByName(name); }
    Node* tool(const char* name) {
        return panel->getUINode()->getChildByName("tool")->getChildByName("tool1")->getChildByName(name);
    }
    // The pointers are borrowed from the view and hold while it lives. Tests index them in child
    // order, which is also the order the towel's hint is checked against.
    std::vector<Node*> splashes() {
        std::vector<Node*> all;
        for (const auto& s : spot("zang")->getChildren()) all.push_back(s.get());
        return all;
    }
    // The bounding box is in the parent's coordinates, so the parent does the conversion to the
    // world position that touches use.
    static Vec2 at(Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    static Node* dragImage() { return TovoEffectLayer::getInstance()->getChildByName("drop_view"); }

    // Press on `from`, slide to `to` in a few moves, and lift there unless told not to.
    void drag(Node* from, Vec2 to, bool lift = true) {
        // Taken once before the press, so the path stays fixed even if the tool moves during the
        // drag. From x 100 to x 700 the moves land on 200, 300 and so on up to 700; the float
        // divisor matters, since whole-number division would give 0 until the sixth move.
        const Vec2 start = at(from);
        touch(InputEvent::Type::TouchBegan, start);
        for (int i = 1; i <= 6; ++i) touch(InputEvent::Type::TouchMoved, start + (to - start) * (i / 6.0f));
        if (lift) touch(InputEvent::Type::TouchEnded, to);
    }
    void place(const char* name) {
        drag(tool(name), at(spot(name)));
        tickSeconds(0.4);  // the drag image has flown back
    }
    // A pour takes 2 s from the tap, and its last step hands over the turn, so the wait runs
    // slightly past that. The spot's tool must have the turn, or nothing gets placed.
    void pour(const char* name) {
        place(name);
        tap(at(spot(name)));
        tickSeconds(2.05);
    }
    // The egg is dropped on one node but tapped on another: the tappable egg appears about a
    // second after the drop, when the knocking is over. The second wait covers the cracking, after
    // which the spot can take another egg.
    void addEgg(const char* name) {
        drag(tool(name), at(spot("jidan_animate")));
        tickSeconds(1.05);
        tap(at(spot("jidan")));
        tickSeconds(0.8);
    }
    // The order is the panel's order of turns. A tool dragged too early is ignored, so swapping
    // two names would leave the play stuck before the whisk.
    void playUntilWhisked() {
        for (const char* name : {"mianfen", "suda", "tang"}) pour(name);
        addEgg("jidan1");
        addEgg("jidan2");
        for (const char* name : {"shui", "niunai", "jiaoban"}) pour(name);
        tickSeconds(0.3);  // the last splash has faded in
    }
    // Counts the end-of-step views among the view's children, so a step that ended twice shows up
    // as 2.
    int countCheers() {
        int cheers = 0;
        for (const auto& child : view->getChildren()) cheers += dynamic_cast<StepEndView*>(child.get()) ? 1 : 0;
        return cheers;
    }

    MakeBatterView* view = nullptr;
    MakeBatterToolView* panel = nullptr;
};

TEST_F(MakeBatterTest, StartsWithEmptySpotsAHiddenBowlAndTheFloursTurn) {
    // An empty spot stays visible at opacity 1 of 255, while bowl layers and splashes are switched
    // off through their visible flag. A check has to read the property that fits the node.
    for (const char* name : MakeBatterView::kSpots) EXPECT_EQ(spot(name)->getOpacity(), 1) << name;
    EXPECT_EQ(spot("jidan_animate")->getOpacity(), 1);
    EXPECT_FALSE(spot("jian")->isVisible());
    ASSERT_EQ(splashes().size(), static_cast<std::size_t>(MakeBatterView::kSplashes));
    for (Node* s : splashes()) EXPECT_FALSE(s->isVisible());
    ASSERT_EQ(spot("wan")->getChildrenCount(), std::size(MakeBatterView::kBowlLayers));
    for (const char* layer : MakeBatterView::kBowlLayers) EXPECT_FALSE(bowl(layer)->isVisible()) << layer;
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_MIANFEN);
    EXPECT_EQ(panel->getDropType(), TOOL_DROP_FREE);
    EXPECT_NE(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
    EXPECT_EQ(audio->startCount("lingling.mp3"), 1);
}

TEST_F(MakeBatterTest, TheActiveToolFloatsAndWigglesAndHandsOverWhenItsTurnEnds) {
    Node* flour = tool("mianfen");
    Node* soda = tool("suda");
    // Read before the soda's turn, because taking the turn lifts the tool by 40 from this resting
    // height.
    const float sodaY = soda->getPosition().y;
    EXPECT_GT(flour->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(soda->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(panel->getYingZi(flour)->getOpacity(), 0);
    pour("mianfen");
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_SUDA);
    EXPECT_FLOAT_EQ(soda->getPosition().y, sodaY + 40);
    EXPECT_GT(soda->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(flour->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(audio->startCount("lingling.mp3"), 2);
}

TEST_F(MakeBatterTest, BothEggsTakeTheirTurnTogether) {
    for (const char* name : {"mianfen", "suda", "tang"}) pour(name);
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_JIDAN);
    EXPECT_GT(tool("jidan1")->getNumberOfRunningActions(), 0u);
    EXPECT_GT(tool("jidan2")->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(audio->startCount("lingling.mp3"), 5);  // flour, soda, sugar, two eggs
}

class NotYourTurnTest : public MakeBatterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NotYourTurnTest, ShowsNoDragImage) {
    Node* other = tool(GetParam());
    // The finger stays down, so a missing image means that no drag began, and not that the image
    // has already flown back.
    drag(other, at(spot("wan")), false);
    EXPECT_EQ(dragImage(), nullptr);
    EXPECT_TRUE(other->isVisible());
    touch(InputEvent::Type::TouchEnded, at(spot("wan")));
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_MIANFEN);
}

// The flour is left out because it has the first turn and would show a drag image.
INSTANTIATE_TEST_SUITE_P(AtTheFloursTurn, NotYourTurnTest,
                         ::testing::Values("suda", "tang", "jidan1", "jidan2", "shui", "niunai", "jiaoban", "maojin"));

TEST_F(MakeBatterTest, TheFlourDragRemovesTheOpeningHintAndPointsAtItsSpot) {
    drag(tool("mianfen"), at(spot("wan")), false);
    EXPECT_NE(dragImage(), nullptr);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
    Node* hand = TovoEffectLayer::getInstance()->getClickHead();
    ASSERT_NE(hand, nullptr);
    // The hand is expected at the spot's world position, with one unit of tolerance for rounding.
    EXPECT_NEAR(hand->getPosition().x, at(spot("mianfen")).x, 1.0);
    touch(InputEvent::Type::TouchEnded, at(spot("wan")));
}

TEST_F(MakeBatterTest, ADropIsJudgedOnLiftingAndOnlyOnItsOwnSpot) {
    // over its spot but lifted elsewhere: nothing
    drag(tool("mianfen"), at(spot("mianfen")), false);
    EXPECT_EQ(spot("mianfen")->getOpacity(), TovoTargetOutline::kOpacity) << "only shown faintly while in the hand";
    touch(InputEvent::Type::TouchMoved, at(spot("suda")));
    touch(InputEvent::Type::TouchEnded, at(spot("suda")));
    EXPECT_EQ(spot("mianfen")->getOpacity(), 1);
    EXPECT_EQ(spot("suda")->getOpacity(), 1);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    // The refused image needs this time to fly back before the tool on the panel can be taken
    // again.
    tickSeconds(0.4);
    EXPECT_TRUE(tool("mianfen")->isVisible());
    EXPECT_EQ(tool("mianfen")->getOpacity(), 255);
    EXPECT_GT(tool("mianfen")->getNumberOfRunningActions(), 0u) << "the tool keeps wiggling";
    // lifted on its spot: placed, the tool used up, a hand inviting the tap
    place("mianfen");
    EXPECT_EQ(spot("mianfen")->getOpacity(), 255);
    EXPECT_EQ(tool("mianfen")->getOpacity(), 0);
    EXPECT_EQ(panel->getYingZi(tool("mianfen"))->getOpacity(), 0);
    EXPECT_NE(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    EXPECT_EQ(audio->startCount("tuozhuai_success.mp3"), 1);
}

TEST_F(MakeBatterTest, TwoQuickTapsPourOnce) {
    place("mianfen");
    tap(at(spot("mianfen")));
    // The tap empties the spot and switches on the bowl's layer at once, before the animation has
    // run. The emptied spot and the remembered click node are what a second tap meets.
    EXPECT_EQ(spot("mianfen")->getOpacity(), 1);
    EXPECT_TRUE(bowl("mianfen")->isVisible());
    tickSeconds(0.1);
    tap(at(spot("mianfen")));
    tickSeconds(0.3);
    EXPECT_EQ(audio->startCount("daomianfen.mp3"), 1);
    // The waits since the first tap add up to 0.1 + 0.3 + 1.55 = 1.95 s, so the turn must still be
    // the flour's. The next 0.1 s brings them to 2.05 s, past the handover.
    tickSeconds(1.55);  // just short of 2 s
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_MIANFEN);
    EXPECT_NE(view->getClickNode(), nullptr) << "taps are refused until the pour's last step";
    tickSeconds(0.1);
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_SUDA);
    EXPECT_EQ(view->getClickNode(), nullptr);
    EXPECT_EQ(bowl("mianfen")->getOpacity(), 255);
    EXPECT_EQ(audio->startCount("daomianfen.mp3"), 1);
}

// A spot at opacity 1 is still visible and can be hit, so the tap must be turned down for want of
// a placed ingredient. Otherwise flour would reach the bowl without a drag.
TEST_F(MakeBatterTest, AnEmptySpotIsNotTappable) {
    tap(at(spot("mianfen")));
    EXPECT_EQ(view->getClickNode(), nullptr);
    EXPECT_FALSE(bowl("mianfen")->isVisible());
}

TEST_F(MakeBatterTest, ThePouringAnimationPlaysOnceAndRemovesItself) {
    place("mianfen");
    // Counted after placing, so that the one extra child seen after the tap is the animation node.
    const std::size_t before = view->getUINode()->getChildrenCount();
    tap(at(spot("mianfen")));
    EXPECT_EQ(view->getUINode()->getChildrenCount(), before + 1);
    tickSeconds(2.0);
    EXPECT_EQ(view->getUINode()->getChildrenCount(), before);
}

TEST_F(MakeBatterTest, TheEggsShareOneSpotThatTakesOneEggAtATime) {
    for (const char* name : {"mianfen", "suda", "tang"}) pour(name);
    drag(tool("jidan1"), at(spot("jidan_animate")));
    // The shared spot goes to full opacity as soon as the egg lands but stays hidden until the
    // knocking ends. In that state it is taken, though there is nothing to tap yet.
    EXPECT_EQ(spot("jidan")->getOpacity(), 255);
    EXPECT_FALSE(spot("jidan")->isVisible());
    tickSeconds(0.4);
    // the second egg while the first is being knocked: refused, it flies back
    drag(tool("jidan2"), at(spot("jidan_animate")));
    tickSeconds(0.4);
    EXPECT_EQ(tool("jidan2")->getOpacity(), 255);
    // One egg makes two knocks, so a count of 2 also shows that the refused egg started none.
    // After both eggs the total is 4.
    EXPECT_EQ(audio->startCount("qiaojidan.mp3"), 2);
    tickSeconds(0.3);
    EXPECT_TRUE(spot("jidan")->isVisible());
    EXPECT_NE(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    // still refused until the first egg is cracked
    drag(tool("jidan2"), at(spot("jidan_animate")));
    tickSeconds(0.4);
    EXPECT_EQ(tool("jidan2")->getOpacity(), 255);

    tap(at(spot("jidan")));
    EXPECT_FALSE(spot("jidan")->isVisible());
    EXPECT_EQ(audio->startCount("jidanpo.mp3"), 1);
    tickSeconds(0.55);
    EXPECT_TRUE(bowl("jidan1")->isVisible());
    EXPECT_FALSE(bowl("jidan2")->isVisible());
    tickSeconds(0.25);
    // Back at opacity 1 the spot counts as empty again, which is what lets the second egg land.
    EXPECT_EQ(spot("jidan")->getOpacity(), 1);
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_JIDAN) << "water waits for the second egg";

    addEgg("jidan2");
    EXPECT_TRUE(bowl("jidan2")->isVisible());
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_SHUI);
    EXPECT_EQ(audio->startCount("qiaojidan.mp3"), 4);
}

TEST_F(MakeBatterTest, TheWhiskRevealsOneSplashPerFlashFourInAll) {
    for (const char* name : {"mianfen", "suda", "tang"}) pour(name);
    addEgg("jidan1");
    addEgg("jidan2");
    for (const char* name : {"shui", "niunai"}) pour(name);
    place("jiaoban");
    tap(at(spot("jiaoban")));
    EXPECT_FALSE(spot("jiaoban")->isVisible());
    auto shown = [this] {
        int n = 0;
        for (Node* s : splashes()) n += s->isVisible() ? 1 : 0;
        return n;
    };
    // Splashes come every 0.5 s, and each round looks just before and just after that moment. For
    // the second flash, one splash is showing at 0.95 s and two at 1.0 s.
    for (int flash = 1; flash <= MakeBatterView::kSplashes; ++flash) {
        tickSeconds(0.45);
        EXPECT_EQ(shown(), flash - 1) << "before flash " << flash;
        tickSeconds(0.05);
        EXPECT_EQ(shown(), flash) << "after flash " << flash;
    }
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_MAOJIN);
    // The spot is hidden while the whisk animation plays, then becomes visible again at opacity 1,
    // the same empty state as the other spots.
    EXPECT_TRUE(spot("jiaoban")->isVisible());
    EXPECT_EQ(spot("jiaoban")->getOpacity(), 1);
    EXPECT_EQ(bowl("mianhu")->getOpacity(), 255);
    // A further second shows that no splash disappears by itself once the whisking is over.
    tickSeconds(1.0);
    EXPECT_EQ(shown(), MakeBatterView::kSplashes);
}

TEST_F(MakeBatterTest, WipingTakesTenPerMoveAndEndsTheStepOnceAtTheLastSplash) {
    playUntilWhisked();
    std::vector<Node*> all = splashes();
    touch(InputEvent::Type::TouchBegan, at(tool("maojin")));
    touch(InputEvent::Type::TouchMoved, at(all[0]));  // starts the drag
    ASSERT_NE(dragImage(), nullptr);
    // The move that started the drag wiped nothing, so only these three count: 255 - 3 * 10 = 225.
    for (int i = 0; i < 3; ++i) touch(InputEvent::Type::TouchMoved, at(all[0]));
    EXPECT_EQ(all[0]->getOpacity(), 225);
    for (Node* s : all)
        while (s->getOpacity() > 0) touch(InputEvent::Type::TouchMoved, at(s));
    // The step ends on the move that clears the last splash, while the finger is still down.
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_END);
    EXPECT_TRUE(panel->isStepDone());
    EXPECT_EQ(countCheers(), 1);
    EXPECT_EQ(audio->startCount("hecai.mp3"), 1);
    // The towel is still held over a cleared splash here, so both another move and the lift must
    // leave the cheer count at one.
    touch(InputEvent::Type::TouchMoved, at(all[3]));
    touch(InputEvent::Type::TouchEnded, at(all[3]));
    EXPECT_EQ(countCheers(), 1);
    tickSeconds(0.4);
    // nothing is any tool's turn any more
    drag(tool("maojin"), at(all[0]), false);
    EXPECT_EQ(dragImage(), nullptr);
    touch(InputEvent::Type::TouchEnded, at(all[0]));
}

TEST_F(MakeBatterTest, TwentySixMovesWipeAFullSplash) {
    playUntilWhisked();
    Node* first = splashes()[0];
    touch(InputEvent::Type::TouchBegan, at(tool("maojin")));
    touch(InputEvent::Type::TouchMoved, at(first));  // starts the drag
    // 25 moves take 250 and leave 5. The next one would take 10 from 5, so the opacity has to stop
    // at 0 instead of going below it.
    for (int i = 0; i < 25; ++i) touch(InputEvent::Type::TouchMoved, at(first));
    EXPECT_EQ(first->getOpacity(), 5);
    touch(InputEvent::Type::TouchMoved, at(first));
    EXPECT_EQ(first->getOpacity(), 0);
    touch(InputEvent::Type::TouchEnded, at(first));
}

TEST_F(MakeBatterTest, TheWipeSoundPlaysAtMostTwiceASecond) {
    playUntilWhisked();
    Node* first = splashes()[0];
    touch(InputEvent::Type::TouchBegan, at(tool("maojin")));
    // The first move starts the drag and the other 23 wipe 230, leaving 25 on the splash. It
    // therefore doesn't run out, and the sound count depends on time alone.
    for (int frame = 0; frame < 24; ++frame) touch(InputEvent::Type::TouchMoved, at(first));  // 0.4 s
    EXPECT_EQ(audio->startCount("shua.mp3"), 1);
    Node* second = splashes()[1];
    // Crossing to another splash must not restart the wait between sounds. By 0.8 s one
    // half-second interval has passed, which allows the second sound but no third.
    for (int frame = 0; frame < 24; ++frame) touch(InputEvent::Type::TouchMoved, at(second));  // 0.8 s
    EXPECT_EQ(audio->startCount("shua.mp3"), 2);
    touch(InputEvent::Type::TouchEnded, at(second));
}

TEST_F(MakeBatterTest, LiftingTheTowelEarlyLeavesTheRestForTheNextDrag) {
    playUntilWhisked();
    Node* first = splashes()[0];
    touch(InputEvent::Type::TouchBegan, at(tool("maojin")));
    touch(InputEvent::Type::TouchMoved, at(first));  // starts the drag
    // Ten wiping moves take 100, from 255 to 155. Lifting keeps that value, and the next drag
    // continues from it: its first move starts the drag and its second wipes down to 145.
    for (int i = 0; i < 10; ++i) touch(InputEvent::Type::TouchMoved, at(first));
    touch(InputEvent::Type::TouchEnded, at(first));
    EXPECT_EQ(first->getOpacity(), 155);
    for (Node* s : splashes()) {
        if (s == first) continue;
        EXPECT_EQ(s->getOpacity(), 255);
    }
    EXPECT_EQ(panel->getCurrentStep(), MAKEBATTER_MAOJIN);
    EXPECT_EQ(countCheers(), 0);
    tickSeconds(0.4);
    touch(InputEvent::Type::TouchBegan, at(tool("maojin")));
    touch(InputEvent::Type::TouchMoved, at(first));
    touch(InputEvent::Type::TouchMoved, at(first));
    EXPECT_EQ(first->getOpacity(), 145);
    touch(InputEvent::Type::TouchEnded, at(first));
}

TEST_F(MakeBatterTest, TheTowelPointsAtASplashStillThere) {
    playUntilWhisked();
    std::vector<Node*> all = splashes();
    touch(InputEvent::Type::TouchBegan, at(tool("maojin")));
    touch(InputEvent::Type::TouchMoved, at(all[0]));
    while (all[0]->getOpacity() > 0) touch(InputEvent::Type::TouchMoved, at(all[0]));
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    touch(InputEvent::Type::TouchEnded, at(all[0]));
    tickSeconds(0.4);
    touch(InputEvent::Type::TouchBegan, at(tool("maojin")));
    // A nudge of 5 starts the drag while the towel is still away from the splashes, so the hint
    // can be read before any wiping removes it.
    touch(InputEvent::Type::TouchMoved, at(tool("maojin")) + Vec2(0, 5));
    Node* hand = TovoEffectLayer::getInstance()->getClickHead();
    ASSERT_NE(hand, nullptr);
    // The first splash is fully wiped, so the hand must skip it and point at the second.
    EXPECT_NEAR(hand->getPosition().x, at(all[1]).x, 1.0);
    touch(InputEvent::Type::TouchEnded, at(tool("maojin")));
}

TEST_F(MakeBatterTest, TheTowelWipesNothingBeforeTheWhisk) {
    // With the splashes made visible, the towel not having its turn is all that keeps them from
    // being wiped. The 30 moves would take 300, more than the full 255, if they counted.
    for (Node* s : splashes()) s->setVisible(true);  // even splashes that were on show
    drag(tool("maojin"), at(splashes()[0]), false);
    for (int i = 0; i < 30; ++i) touch(InputEvent::Type::TouchMoved, at(splashes()[0]));
    touch(InputEvent::Type::TouchEnded, at(splashes()[0]));
    EXPECT_EQ(splashes()[0]->getOpacity(), 255);
    EXPECT_EQ(audio->startCount("shua.mp3"), 0);
}

TEST_F(MakeBatterTest, ItsListenerIsAskedBeforeThePanelAndLeavesWithTheView) {
    // This reference keeps the listener alive after the view is gone, so its registration can
    // still be asked about.
    engine::RefPtr<engine::TouchListener> listener = view->getBatterListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->getFixedPriority(), -1);
    EXPECT_TRUE(listener->isRegistered());
    TovoMainLayer::getInstance()->removeAllChildren();
    EXPECT_FALSE(listener->isRegistered());
}

// Every one-shot animation is a real timeline; the pourings tip their package over.
class AnimationFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(AnimationFileTest, HasATimelineThatMovesSomething) {
    // This suite doesn't use the game fixture, so it has to point the file utilities at the assets
    // itself. Without the environment variable it stops here instead of passing null on.
    const char* assets = std::getenv("CONE_ASSETS");
    ASSERT_NE(assets, nullptr);
    engine::FileUtils::getInstance()->setDefaultPath(assets);
    std::string error;
    auto doc = engine::LayoutReader::load(GetParam(), &error);
    ASSERT_TRUE(doc) << error;
    ASSERT_TRUE(doc->timeline);
    EXPECT_GT(doc->timeline->duration, 0);
    EXPECT_FALSE(doc->timeline->tracks.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Batter, AnimationFileTest,
    ::testing::Values("makebatter_mianfen_animate.csb", "makebatter_suda_animate.csb", "makebatter_tang_animate.csb",
                      "makebatter_shui_animate.csb", "makebatter_niunai_animate.csb",
                      "makebatter_jidan_qiao_animate.csb", "makebatter_jidan_animate.csb",
                      "makebatter_jiaoban_animate.csb"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        // For "makebatter_suda_animate.csb" the length is 27, and 27 - 11 - 12 leaves the 4
        // letters of "suda". The names must differ from each other and hold only letters, digits
        // and underscores, as GoogleTest requires.
        return name.substr(11, name.size() - 11 - 12);  // between "makebatter_" and "_animate.csb"
    });

}  // namespace

namespace {

// Pouring must look like pouring: the package rises over the bowl and tips past lying flat.
class PouringFileTest : public GameFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(PouringFileTest, ThePackageEndsOverTheBowlTippedOver) {
    const std::string name = GetParam();
    auto doc = engine::LayoutReader::load("makebatter_" + name + "_animate.csb");
    auto counter = engine::LayoutReader::load("makebatter.csb");
    ASSERT_TRUE(doc && doc->timeline && counter);
    const Node* bowl = counter->root->getChildByName("wan");
    const engine::Rect bowlBox = bowl->getBoundingBox();
    float steepest = 0;
    // Stays empty if the package has no position key after frame 0, so a package that stays put
    // fails the assertion below instead of being compared at a made-up place.
    std::optional<Vec2> over;
    for (const engine::TimelineTrack& track : doc->timeline->tracks) {
        if (track.node != "bao") continue;
        for (const engine::TimelineKey& key : track.keys) {
            // The absolute value lets a package tip to either side: a turn of -110 counts as 110.
            if (track.property == engine::TimelineProperty::Rotation)
                steepest = std::max(steepest, std::abs(key.value.vec.x));
            // Frame 0 is where the package starts, so it is skipped. Later keys overwrite earlier
            // ones, and the last one in the track is taken as the end position.
            if (track.property == engine::TimelineProperty::Position && key.frame > 0) over = key.value.vec;
        }
    }
    // Lying flat would be 90 degrees, so 100 asks for the opening to point downwards.
    EXPECT_GE(steepest, 100.0f) << name;
    ASSERT_TRUE(over) << name;
    // The package's position is compared directly with the bowl's box from the counter layout, so
    // both files have to use the same coordinates. The package must end between the bowl's sides
    // and above its upper edge.
    EXPECT_GT(over->x, bowlBox.getMinX()) << name;
    EXPECT_LT(over->x, bowlBox.getMaxX()) << name;
    EXPECT_GT(over->y, bowlBox.getMaxY()) << name;
}

// Just the ingredients that come out of a package are listed; the eggs and the whisk have
// animations without this tipping movement to check.
INSTANTIATE_TEST_SUITE_P(Batter, PouringFileTest, ::testing::Values("mianfen", "suda", "tang", "shui", "niunai"));

}  // namespace

namespace {

// Leaving in the middle of a pour must not leave its loop behind for the next visit.
TEST_F(MakeBatterTest, APourCutShortByLeavingDoesNotKeepTheNextPoursLoopRunning) {
    place("mianfen");
    tap(at(spot("mianfen")));
    tickSeconds(0.5);  // the pouring sound is looping
    // Leaves 0.5 s into a 2 s pour, before the step that would normally end it, then returns to a
    // fresh batter scene.
    TovoScreenManager::getInstance()->changeScene(SCENE_SELECT, false);
    TovoScreenManager::getInstance()->changeScene(SCENE_BATTER, false);
    // The scene change replaced the view, so the pointers from the set-up are stale. Both must be
    // fetched again before the helpers use them.
    view = dynamic_cast<MakeBatterView*>(TovoMainLayer::getInstance()->getUINode());
    ASSERT_NE(view, nullptr);
    panel = view->getToolView();
    tickSeconds(0.1);
    // This pour runs to its end, so its own loop should have stopped by now. A flour loop still
    // playing would be one that the two visits left behind.
    pour("mianfen");
    for (const engine::PlayingEffect& e : audio->playingEffects())
        EXPECT_FALSE(e.loop && e.file.find("daomianfen") != std::string::npos) << "still pouring flour";
}

}  // namespace

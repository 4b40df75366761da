// The cone step on the manual clock: the oven's buttons, the ladle's scoop and pour, the
// nine-second bake and its verdict, the failure card, the two choosers and the finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/ScenarioRunner.h"
#include "app/ScenarioTargets.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoData.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeConeFailView.h"
#include "game/kitchen/MakeConeProView.h"
#include "game/kitchen/MakeConeSelectViews.h"
#include "game/kitchen/MakeConeView.h"
#include "game/kitchen/StepEndView.h"
#include "tests/support/CountingView.h"
#include "tests/support/GameFixture.h"

using engine::InputEvent;
using engine::Node;
using engine::Vec2;

namespace {

// getBoundingBox is in the parent's space, so the parent's transform, not the node's own, takes it
// to the world. The node must therefore have a parent. Taking the middle of the box makes the
// result independent of the anchor point.
Vec2 centreOf(Node* node) {
    const engine::Rect box = node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
    return {box.getMidX(), box.getMidY()};
}

engine::Rect worldBox(Node* node) {
    return node->getParent()->getNodeToWorldTransform().applyToRect(node->getBoundingBox());
}

// A null node or one that is not a sprite gives "", so comparing with a picture name fails as an
// ordinary expectation instead of crashing.
std::string pictureOf(Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite ? sprite->getPictureName() : "";
}

// The emptiness check must come first, since back() on an empty vector is undefined. When several
// nodes match, the last one found decides.
bool nextShown() {
    const std::vector<Node*> found = scenario::findNodes("@mainbtn_next.png");
    return !found.empty() && scenario::isShown(found.back());
}

// Looks at direct children only and returns the first match. Null means no such view is open,
// which is how the tests check that a card or chooser has closed.
template <typename T>
T* childOfType(Node* parent) {
    for (const auto& child : parent->getChildren())
        if (auto* found = dynamic_cast<T*>(child.get())) return found;
    return nullptr;
}

class MakeConeTest : public GameFixture {
protected:
    // Every test starts from a newly entered cone scene. The order matters: the recorded choices
    // are set before the scene change, and the scene pointer is taken after it. A failed ASSERT
    // here makes the test framework skip the test body, so no test runs with a null scene.
    void SetUp() override {
        GameFixture::SetUp();
        // A muted test before this one leaves the sound switch off; these tests count sounds.
        if (!TovoSoundManager::getInstance()->getIsSoundOn()) TovoSoundManager::getInstance()->onPlaySound();
        // TovoData is a singleton that outlives each test, so a shape or sleeve picked earlier
        // would otherwise carry over. Tests that need to tell a kept choice from this starting
        // value use a number other than 1.
        TovoData::getInstance()->setDanTongNum(1);
        TovoData::getInstance()->setDanTongZhiNum(1);
        TovoScreenManager::getInstance()->changeScene(SCENE_CONE, false);
        scene = dynamic_cast<MakeConeView*>(TovoMainLayer::getInstance()->getUINode());
        ASSERT_NE(scene, nullptr);
        tickSeconds(0.4);  // the HUD's panel, if a test before left it open, has folded away
    }

    Node* part(const char* name) { return scene->getUINode()->getChildByName(name); }
    // The two-name form is needed because names repeat across levels: "shaozi" is the ladle in the
    // layout but the pour spot inside the open oven, and "tiantong" is both the rolled cone in the
    // oven and the cone in its holder.
    Node* part(const char* parent, const char* name) { return part(parent)->getChildByName(name); }
    Node* spoon() { return part("shaozi"); }

    // Press, move in steps, lift: one frame each.
    void drag(Vec2 from, Vec2 to, int steps = 12) {
        touch(InputEvent::Type::TouchBegan, from);
        // Starts at 1 because the press already covered `from`, and the last step lands exactly on
        // `to`. With 12 steps over 120 units, each move adds 10. The cast keeps i / steps from
        // being an integer division, which would give 0 until the last step.
        for (int i = 1; i <= steps; ++i) touch(InputEvent::Type::TouchMoved, from + (to - from) * (float(i) / steps));
        touch(InputEvent::Type::TouchEnded, to);
    }
    // Where the finger holds the ladle so that its scooping corner is over `target`.
    Vec2 fingerScoopingAt(Vec2 target) {
        // The ladle is held at its centre, so its lower left corner lies half a ladle down and
        // left of the finger. Content size is unscaled, hence the layout's scale: a ladle of 200
        // by 100 at scale 0.5 puts the finger 50 right of and 25 above the target.
        const engine::Size size = spoon()->getContentSize();
        const float s = scene->getUINode()->getScaleX();
        return target + Vec2{size.width * s / 2, size.height * s / 2};
    }
    // Leaves the ladle at its home place, ready to be taken. It relies on the open button being
    // shown, so it suits a closed oven with no bake running.
    void openEmptyOven() {
        tap(centreOf(part("kaoxiangkaibtn")));
        tickSeconds(0.4);  // the ladle has slid in
    }
    // Needs the ladle shown and empty. The wait outlasts the scoop, during which the ladle is
    // hidden; on return it lies at a fixed place, not where the finger was lifted.
    void scoop() {
        drag(centreOf(spoon()), fingerScoopingAt(centreOf(part("wan", "mianhu"))));
        tickSeconds(0.8);  // the scoop animation has handed back the ladle
    }
    // Reads the ladle's present centre, so it works from wherever the ladle lies. It does not need
    // a full ladle. After the wait the close button is on offer.
    void pour() {
        drag(centreOf(spoon()), centreOf(part("kaoxiangkai", "shaozi")));
        tickSeconds(1.1);  // the batter has spread
    }
    // The steps depend on each other: the ladle comes only with the open oven, and the close
    // button only after the batter has spread. No time is ticked after the last tap, so callers
    // count their bake seconds from here.
    void startBake() {
        openEmptyOven();
        scoop();
        pour();
        tap(centreOf(part("kaoxiangguanbtn")));
    }
    // 4.5 s is the middle of the golden stage, which runs from 3 to 6 s, so the wafer passes and
    // the shape chooser opens.
    void openBakedOven() {
        startBake();
        tickSeconds(4.5);
        tap(centreOf(part("kaoxiangkaibtn")));
    }
    // Counts only direct children that were loaded from this file, so an effect started twice
    // shows up as 2 and not merely as present.
    int particlesFrom(Node* parent, const std::string& file) {
        int n = 0;
        for (const auto& child : parent->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) n += p->getFile() == file ? 1 : 0;
        return n;
    }
    // Both the name and the loop flag must match, so a one-shot play of the same file does not
    // count. Looping sounds are checked this way because a start count cannot tell whether they
    // have stopped.
    bool loopPlaying(const std::string& file) {
        const auto& playing = audio->playingEffects();
        return std::any_of(playing.begin(), playing.end(),
                           [&](const engine::PlayingEffect& e) { return e.file == file && e.loop; });
    }

    // Not owned here: SetUp borrows it from the main layer for the length of one test.
    MakeConeView* scene = nullptr;
};

// --- arrival and the press order ------------------------------------------------------

TEST_F(MakeConeTest, ArrivesWithTheOvenClosedTheLadleAwayAndAHandOnTheOpenButton) {
    EXPECT_TRUE(part("kaoxiang")->isVisible());
    EXPECT_FALSE(part("kaoxiangkai")->isVisible());
    EXPECT_FALSE(spoon()->isVisible());
    EXPECT_FALSE(part("kaoxiangguanbtn")->isVisible());
    // An opacity of 1 out of 255 is practically unseen, yet the node still counts as visible. The
    // holder's cone and sleeve wait like this until each is put on, when the opacity becomes 255.
    EXPECT_EQ(part("tiantong", "tiantong")->getOpacity(), 1);
    EXPECT_EQ(part("tiantong", "carton")->getOpacity(), 1);
    EXPECT_EQ(scene->getSpoonHome(), spoon()->getPosition());
    Node* hand = TovoEffectLayer::getInstance()->getClickHead();
    ASSERT_NE(hand, nullptr);
    // The hand is compared in world coordinates with half a unit of slack, as the button's centre
    // comes out of a scaled transform.
    EXPECT_NEAR(hand->getPositionX(), centreOf(part("kaoxiangkaibtn")).x, 0.5);
    EXPECT_NEAR(hand->getPositionY(), centreOf(part("kaoxiangkaibtn")).y, 0.5);
    EXPECT_EQ(scene->getProView(), nullptr);
    EXPECT_FALSE(nextShown());
}

struct PressCase {
    const char* name;
    const char* parent;  // "" for a direct child of the layout
    const char* node;
    const char* sound;   // "" for none
};

// The test framework finds this overload by the argument's type and prints the case's name in
// place of the struct's raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressTest : public MakeConeTest, public ::testing::WithParamInterface<PressCase> {};

// Everything pressable is shown and stacked on one spot: the first in the order wins.
TEST_P(PressTest, TheFirstShownPressableInOrderWinsWithItsSound) {
    const PressCase& c = GetParam();
    // The rolled cone is a child of the open oven, so showing the cone alone would leave it inside
    // a hidden parent.
    part("kaoxiangkai")->setVisible(true);
    Node* pressables[] = {part("kaoxiangkaibtn"), spoon(), part("kaoxiangguanbtn"), part("kaoxiangkai", "tiantong")};
    const Vec2 spot = centreOf(part("kaoxiangkaibtn"));
    // This list is in the order of precedence the test expects. The nodes do not all share a
    // parent, so the one world spot is converted into each parent's own space.
    for (Node* n : pressables) {
        n->setVisible(true);
        n->setPosition(n->getParent()->convertToNodeSpace(spot));
    }
    Node* wanted = *c.parent ? part(c.parent, c.node) : part(c.node);
    // For "close_button" the open button and the ladle are hidden, while the rolled cone stays
    // beneath the same spot; the close button must still beat it. For "open_button" nothing is
    // hidden and all four compete.
    for (Node* n : pressables) {  // hide the ones before the wanted one
        if (n == wanted) break;
        n->setVisible(false);
    }
    // Counts are taken just before the press and compared as differences, so sounds started
    // earlier do not matter. For the ladle, which has no press sound, both differences must be 0.
    const int clicks = audio->startCount("click_btn.mp3");
    const int grabs = audio->startCount("tuozhuai_start.mp3");
    // Press without a lift: the choice and its sound must come at touch-down. A lift could set off
    // the button's action and change what is shown.
    touch(InputEvent::Type::TouchBegan, spot);
    EXPECT_EQ(scene->getClickNode(), wanted);
    const std::string sound = c.sound;
    EXPECT_EQ(audio->startCount("click_btn.mp3") - clicks, sound == "click_btn.mp3" ? 1 : 0);
    EXPECT_EQ(audio->startCount("tuozhuai_start.mp3") - grabs, sound == "tuozhuai_start.mp3" ? 1 : 0);
}

// The last argument turns each case into part of a test name, which may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Order, PressTest,
                         ::testing::Values(PressCase{"open_button", "", "kaoxiangkaibtn", "click_btn.mp3"},
                                           PressCase{"ladle", "", "shaozi", ""},
                                           PressCase{"close_button", "", "kaoxiangguanbtn", "click_btn.mp3"},
                                           PressCase{"rolled_cone", "kaoxiangkai", "tiantong", "tuozhuai_start.mp3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MakeConeTest, APressOnNothingIsNotClaimedAndKeepsTheLastClickNode) {
    // This first tap gives the scene a click node, so that the later check has something to keep;
    // with none recorded, a node wrongly cleared would look the same.
    tap(centreOf(part("kaoxiangkaibtn")));
    Node* last = scene->getClickNode();
    ASSERT_EQ(last, part("kaoxiangkaibtn"));
    // The counting view sits in the background layer and gets a touch only if the scene above
    // leaves it unclaimed. That makes its count the measure of whether the press was claimed.
    auto below = TovoBaseView::create<CountingView>();
    TovoBgLayer::getInstance()->addChild(below);
    tap({5, 5});
    EXPECT_EQ(below->touches, 1);
    EXPECT_EQ(scene->getClickNode(), last);
}

// --- the ladle ----------------------------------------------------------------------

TEST_F(MakeConeTest, OpeningTheEmptyOvenSlidesTheLadleInFromTheRightEdgeThenPointsAtTheBowl) {
    tap(centreOf(part("kaoxiangkaibtn")));
    EXPECT_FALSE(part("kaoxiangkaibtn")->isVisible());
    EXPECT_FALSE(part("kaoxiang")->isVisible());
    EXPECT_TRUE(part("kaoxiangkai")->isVisible());
    // The pour spot is the one child that stays visible, at opacity 1, because it marks where the
    // ladle must go. The name is streamed so a failure says which piece was wrong.
    for (const auto& child : part("kaoxiangkai")->getChildren()) {
        const bool pourSpot = child->getName() == "shaozi";
        EXPECT_EQ(child->isVisible(), pourSpot) << child->getName();
        if (pourSpot) {
            EXPECT_EQ(child->getOpacity(), 1);
        }
    }
    EXPECT_TRUE(spoon()->isVisible());
    EXPECT_FALSE(part("shaozi", "mianhu")->isVisible());
    EXPECT_GT(spoon()->getPositionX(), scene->getSpoonHome().x);
    // The moving hand must wait for the slide to end, so it is absent straight after the tap and
    // present 0.35 s later.
    EXPECT_EQ(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
    tickSeconds(0.35);
    EXPECT_NEAR(spoon()->getPositionX(), scene->getSpoonHome().x, 0.01);
    EXPECT_NEAR(spoon()->getPositionY(), scene->getSpoonHome().y, 0.01);
    EXPECT_NE(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
}

TEST_F(MakeConeTest, AgainStartsTheLadleJustPastTheRightEdgeAtTheHeightWhereItLay) {
    openEmptyOven();
    // Moves the ladle off its home height first. Otherwise keeping the height and resetting it to
    // the home height would give the same y and the test could not tell them apart.
    drag(centreOf(spoon()), {150, 560});
    const float y = spoon()->getPositionY();
    scene->onAgain();
    // Half a width beyond the edge is the nearest start with no part of the ladle on screen: one
    // 100 wide starts 50 past the design width.
    EXPECT_FLOAT_EQ(spoon()->getPositionX(), kTovoDesignSize.width + spoon()->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(spoon()->getPositionY(), y);
    // The two waits bracket the slide: still under way at 0.25 s, and exactly at home by 0.35 s.
    tickSeconds(0.25);
    EXPECT_NE(spoon()->getPosition(), scene->getSpoonHome());
    tickSeconds(0.1);
    EXPECT_EQ(spoon()->getPosition(), scene->getSpoonHome());
}

struct ScoopCase {
    const char* name;
    // Finger position as a fraction of the bowl's box (0,0 lower left, 1,1 upper right),
    // plus an offset in half ladle sizes.
    float fx, fy, halfSpoonsX, halfSpoonsY;
    bool scoops;
};

void PrintTo(const ScoopCase& c, std::ostream* os) { *os << c.name; }

class ScoopTest : public MakeConeTest, public ::testing::WithParamInterface<ScoopCase> {};

TEST_P(ScoopTest, ScoopsOnlyWhenTheCornerHalfALadleDownLeftOfTheFingerIsOverTheBowl) {
    const ScoopCase& c = GetParam();
    openEmptyOven();
    // The cases are given as fractions of this box, so they still hold if the layout moves or
    // resizes the bowl.
    const engine::Rect bowl = worldBox(part("wan"));
    const float s = scene->getUINode()->getScaleX();
    const Vec2 half{spoon()->getContentSize().width * s / 2, spoon()->getContentSize().height * s / 2};
    // The ladle's corner is the finger minus one half ladle. At fraction 1 plus 0.8 halves, it
    // ends 0.2 halves inside the bowl's upper right corner; plus 1 puts it exactly on the edge,
    // which counts as a scoop; plus 1.05 puts it 0.05 halves outside.
    const Vec2 finger{bowl.origin.x + bowl.size.width * c.fx + half.x * c.halfSpoonsX,
                      bowl.origin.y + bowl.size.height * c.fy + half.y * c.halfSpoonsY};
    touch(InputEvent::Type::TouchBegan, centreOf(spoon()));
    // One jump instead of a stepped drag, so no point on the way can scoop and only the final
    // position is judged.
    touch(InputEvent::Type::TouchMoved, finger);
    EXPECT_EQ(audio->startCount("yaozhi.mp3"), c.scoops ? 1 : 0);
    // isVisible reads a node's own flag, not its parent's. The batter can thus be marked visible
    // in the same frame in which the ladle that carries it is hidden.
    EXPECT_EQ(part("shaozi", "mianhu")->isVisible(), c.scoops);
    EXPECT_EQ(spoon()->isVisible(), !c.scoops);
    // Ends the touch in every case, so that no press is left hanging when the test finishes.
    touch(InputEvent::Type::TouchEnded, finger);
}

INSTANTIATE_TEST_SUITE_P(
    Corner, ScoopTest,
    ::testing::Values(
        // The finger beyond the bowl's upper right corner, the ladle's corner just inside it.
        ScoopCase{"finger_outside_corner_inside", 1, 1, 0.8f, 0.8f, true},
        // The finger over the bowl's lower left part, the ladle's corner off the bowl.
        ScoopCase{"finger_inside_corner_outside", 0.1f, 0.1f, 0, 0, false},
        ScoopCase{"corner_on_the_bowl_edge", 1, 1, 1, 1, true},
        ScoopCase{"corner_just_past_the_bowl_edge", 1, 1, 1.05f, 1.05f, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MakeConeTest, AScoopHidesTheLadleAndBringsItBackFullOverTheOvenAfterThreeQuarters) {
    openEmptyOven();
    const Vec2 over = fingerScoopingAt(centreOf(part("wan", "mianhu")));
    touch(InputEvent::Type::TouchBegan, centreOf(spoon()));
    touch(InputEvent::Type::TouchMoved, over);
    touch(InputEvent::Type::TouchEnded, over);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
    // Together the waits put the return between 0.65 and 0.75 s after the lift.
    tickSeconds(0.65);
    EXPECT_FALSE(spoon()->isVisible());
    tickSeconds(0.1);
    EXPECT_TRUE(spoon()->isVisible());
    EXPECT_TRUE(part("shaozi", "mianhu")->isVisible());
    // The ladle comes back at a fixed place, although the finger was lifted over the bowl.
    EXPECT_EQ(spoon()->getPosition(), MakeConeView::kSpoonAfterScoop);
    Node* hand = TovoEffectLayer::getInstance()->getClickHead();
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->getPositionX(), centreOf(part("kaoxiangkai", "shaozi")).x, 0.5);
}

TEST_F(MakeConeTest, AFullLadleScoopsNoMoreUntilTheOvenIsFilledAgainAndTheBowlNeverRunsOut) {
    openEmptyOven();
    scoop();
    const Vec2 over = fingerScoopingAt(centreOf(part("wan", "mianhu")));
    // Two more passes with a full ladle: the first carries it from the oven to the bowl and drops
    // it, the second takes it again and moves it within the bowl. Neither may start the scoop
    // sound again.
    drag(centreOf(spoon()), over);
    drag(over, over + Vec2{10, 0});
    EXPECT_EQ(audio->startCount("yaozhi.mp3"), 1);
    // `filling` is also the expected total of scoops: one was made above, so the two rounds must
    // bring it to 2 and then 3. onAgain empties the ladle, and the wait lets it slide home before
    // it is taken.
    for (int filling = 2; filling <= 3; ++filling) {
        scene->onAgain();
        tickSeconds(0.4);
        scoop();
        EXPECT_EQ(audio->startCount("yaozhi.mp3"), filling);
    }
}

TEST_F(MakeConeTest, ALadleDroppedAwayFromTheOvenStaysThereAndCanBeTakenAgain) {
    openEmptyOven();
    const Vec2 away{150, 560};
    drag(centreOf(spoon()), away);
    // A full second is longer than the ladle's slide, so a return to its home place would have
    // shown by now.
    tickSeconds(1);
    EXPECT_TRUE(spoon()->isVisible());
    EXPECT_NEAR(centreOf(spoon()).x, away.x, 0.5);
    EXPECT_NEAR(centreOf(spoon()).y, away.y, 0.5);
    EXPECT_EQ(audio->startCount("daoyeti.mp3"), 0);
    // The same ladle is picked up from where it was dropped and still pours, which shows that the
    // earlier drop did not end its use.
    pour();
    EXPECT_EQ(audio->startCount("daoyeti.mp3"), 1);
}

TEST_F(MakeConeTest, PouringSpreadsTheBatterForASecondThenOffersTheCloseButton) {
    openEmptyOven();
    scoop();
    // Drags directly instead of calling pour(), whose wait of 1.1 s would run past the start of
    // the pour that is checked next.
    drag(centreOf(spoon()), centreOf(part("kaoxiangkai", "shaozi")));
    Node* batter = part("kaoxiangkai", "mianhu");
    EXPECT_FALSE(spoon()->isVisible());
    EXPECT_TRUE(batter->isVisible());
    // The batter grows from almost nothing to full scale. The checks at 0.9 s and 1.05 s place the
    // end of the spreading, of the looping sound and of the wait for the close button between
    // them.
    EXPECT_LT(batter->getScale(), 0.1f);
    EXPECT_TRUE(loopPlaying("daoyeti.mp3"));
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    tickSeconds(0.9);
    EXPECT_FALSE(part("kaoxiangguanbtn")->isVisible());
    tickSeconds(0.15);
    EXPECT_FLOAT_EQ(batter->getScale(), 1.0f);
    EXPECT_FALSE(loopPlaying("daoyeti.mp3"));
    EXPECT_TRUE(part("kaoxiangguanbtn")->isVisible());
    ASSERT_NE(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
}

// A quick child carries the ladle from the bowl to the oven in one go, before the scoop's
// animation has handed it back: the ladle pours once and does not return full.
TEST_F(MakeConeTest, ALadlePouredBeforeItsScoopIsOverDoesNotComeBackFull) {
    openEmptyOven();
    const Vec2 over = fingerScoopingAt(centreOf(part("wan", "mianhu")));
    touch(InputEvent::Type::TouchBegan, centreOf(spoon()));
    touch(InputEvent::Type::TouchMoved, over);
    // Proves that the scoop has begun; without it the rest would pass as a plain pour from an
    // empty ladle.
    ASSERT_EQ(audio->startCount("yaozhi.mp3"), 1);
    const Vec2 pourSpot = centreOf(part("kaoxiangkai", "shaozi"));
    // The same touch goes on without a lift while the scoop still hides the ladle, so the drag
    // must carry a ladle that is not shown.
    touch(InputEvent::Type::TouchMoved, pourSpot);
    touch(InputEvent::Type::TouchEnded, pourSpot);
    EXPECT_EQ(audio->startCount("daoyeti.mp3"), 1);
    // Long enough for both the scoop (about 0.75 s) and the pour (about 1 s) to run out. A scoop
    // that still handed back its ladle would show it again by now.
    tickSeconds(1.5);
    EXPECT_FALSE(spoon()->isVisible());
    EXPECT_TRUE(part("kaoxiangguanbtn")->isVisible());
}

TEST_F(MakeConeTest, AnEmptyLadleStillPours) {
    openEmptyOven();
    pour();
    EXPECT_TRUE(part("kaoxiangkai", "mianhu")->isVisible());
    EXPECT_TRUE(part("kaoxiangguanbtn")->isVisible());
}

// --- the bake -----------------------------------------------------------------------

TEST_F(MakeConeTest, ClosingTheOvenStartsTheTickingTheTimerAndSteamOnEveryVent) {
    startBake();
    ASSERT_NE(scene->getProView(), nullptr);
    EXPECT_TRUE(part("kaoxiang")->isVisible());
    EXPECT_FALSE(part("kaoxiangkai")->isVisible());
    EXPECT_TRUE(part("kaoxiangkaibtn")->isVisible());
    EXPECT_FALSE(part("kaoxiangguanbtn")->isVisible());
    EXPECT_TRUE(loopPlaying("shizhong.mp3"));
    Node* steam = part("zhengqi");
    // At least one vent is required first, since the loop below would pass without checking
    // anything if there were none.
    ASSERT_GE(steam->getChildrenCount(), 1u);
    for (const auto& vent : steam->getChildren()) EXPECT_EQ(particlesFrom(vent, "reqi.plist"), 1);
}

TEST_F(MakeConeTest, TheTimerWalksRawGoldenBurntWithItsFacesAndPointsAtTheButtonAtThree) {
    startBake();
    MakeConeProView* timer = scene->getProView();
    Node* knob = timer->getUINode()->getChildByName("pro");
    const float startX = knob->getPositionX();
    // Gives the face only when the knob has exactly one child. A missing face, or an old one left
    // under the new, yields "" and fails the comparison.
    auto face = [&] { return knob->getChildrenCount() == 1 ? pictureOf(knob->getChildren()[0]) : ""; };
    EXPECT_EQ(timer->getBakeState(), MakeConeProView::BAKE_RAW);
    EXPECT_EQ(face(), "3/zhuangtai1.png");
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    tickSeconds(1.5);
    // The raw stage lasts 3 s, or 30 tenths. With a start at 100 and an end at 400 the knob goes
    // 10 per tenth, so after 1.5 s it should be at 250, give or take 10.
    const float perTenth = (MakeConeProView::kRawEndX - startX) / 30;  // how far the knob goes in 0.1 s
    EXPECT_NEAR(knob->getPositionX(), (startX + MakeConeProView::kRawEndX) / 2, perTenth);
    // 1.5 + 1.55 = 3.05 s, just into the golden stage; the next 3 s lead to 6.05 s, just into the
    // burnt one.
    tickSeconds(1.55);
    EXPECT_EQ(timer->getBakeState(), MakeConeProView::BAKE_DONE);
    EXPECT_EQ(face(), "3/zhuangtai2.png");
    Node* hand = TovoEffectLayer::getInstance()->getClickHead();
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->getPositionX(), centreOf(part("kaoxiangkaibtn")).x, 0.5);
    tickSeconds(3);
    EXPECT_EQ(timer->getBakeState(), MakeConeProView::BAKE_BURNT);
    EXPECT_EQ(face(), "3/zhuangtai3.png");
    EXPECT_NEAR(knob->getPositionX(), MakeConeProView::kDoneEndX, perTenth);
}

struct VerdictCase {
    const char* name;
    double openAt;  // seconds after closing the oven
    const char* shown;  // the oven piece that shows: "mianhu", "bing" or "binghu"
    bool fails;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class VerdictTest : public MakeConeTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTest, OpeningTheOvenJudgesTheWaferByTheTime) {
    const VerdictCase& c = GetParam();
    startBake();
    tickSeconds(c.openAt);
    tap(centreOf(part("kaoxiangkaibtn")));
    EXPECT_FALSE(part("kaoxiang")->isVisible());
    EXPECT_TRUE(part("kaoxiangkai")->isVisible());
    // Goes through all three pieces so that exactly one may show. Wrapping the name in a string
    // compares the text and not the two pointers.
    for (const char* piece : {"mianhu", "bing", "binghu"})
        EXPECT_EQ(part("kaoxiangkai", piece)->isVisible(), std::string(piece) == c.shown) << piece;
    // The failure card and the shape chooser exclude each other, so each case checks both: one
    // must be open and the other must not.
    EXPECT_EQ(childOfType<MakeConeFailView>(scene) != nullptr, c.fails);
    EXPECT_EQ(childOfType<MakeConeSeleceConeView>(scene) != nullptr, !c.fails);
    EXPECT_EQ(scene->getProView(), nullptr);
    EXPECT_FALSE(loopPlaying("shizhong.mp3"));
    // The vents themselves stay; only the steam hung on them has to go, or a second bake would add
    // to it.
    for (const auto& vent : part("zhengqi")->getChildren()) EXPECT_EQ(vent->getChildrenCount(), 0u);
    EXPECT_FALSE(part("kaoxiangkaibtn")->isVisible());
}

// The times lie 0.1 s either side of the limits at 3 and 6 s, so a frame spent on the touches
// cannot move a case into the next stage.
INSTANTIATE_TEST_SUITE_P(Times, VerdictTest,
                         ::testing::Values(VerdictCase{"raw_at_2_9s", 2.9, "mianhu", true},
                                           VerdictCase{"golden_at_3_1s", 3.1, "bing", false},
                                           VerdictCase{"golden_at_5_9s", 5.9, "bing", false},
                                           VerdictCase{"burnt_at_6_1s", 6.1, "binghu", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Opened by itself, the oven hides its open button as a tap on it would: during the
// retry a tap there must not empty the oven and slide the ladle in once more.
TEST_F(MakeConeTest, LeftAloneTheOvenOpensItselfBurntAtNineAndHidesItsOpenButton) {
    startBake();
    // Taken while the button is still shown and used much later, when it is hidden, to tap the
    // bare spot where it was.
    const Vec2 openButton = centreOf(part("kaoxiangkaibtn"));
    // 8.9 s is still closed, and the next 0.2 s leads to 9.1 s, so the oven must open itself
    // between the two with no touch at all.
    tickSeconds(8.9);
    EXPECT_NE(scene->getProView(), nullptr);
    EXPECT_FALSE(part("kaoxiangkai")->isVisible());
    tickSeconds(0.2);
    EXPECT_EQ(scene->getProView(), nullptr);
    EXPECT_TRUE(part("kaoxiangkai", "binghu")->isVisible());
    EXPECT_NE(childOfType<MakeConeFailView>(scene), nullptr);
    EXPECT_FALSE(part("kaoxiangkaibtn")->isVisible());
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    tap(centreOf(childOfType<MakeConeFailView>(scene)->getUINode()->getChildByName("again")));
    tickSeconds(0.4);
    scoop();
    pour();
    EXPECT_FALSE(part("kaoxiangkaibtn")->isVisible());
    tap(openButton);
    EXPECT_TRUE(part("kaoxiangkai", "mianhu")->isVisible()) << "the batter stays in the oven";
    // After a pour the ladle is hidden but keeps its position. A fresh slide would start it beyond
    // the right edge, so its x gives away an unwanted restart even before it arrives.
    EXPECT_LT(spoon()->getPositionX(), kTovoDesignSize.width) << "the ladle does not slide in again";
}

TEST_F(MakeConeTest, AfterTheOvenOpenedItselfTheCloseButtonClosesItAndBringsBackTheOpenButton) {
    startBake();
    tickSeconds(9.1);
    tap(centreOf(childOfType<MakeConeFailView>(scene)->getUINode()->getChildByName("again")));
    tickSeconds(0.4);
    scoop();
    pour();
    // Stops here if the button is missing, since tapping a hidden button would do nothing and the
    // failures below would mislead.
    ASSERT_TRUE(part("kaoxiangguanbtn")->isVisible());
    tap(centreOf(part("kaoxiangguanbtn")));
    EXPECT_NE(scene->getProView(), nullptr);
    EXPECT_TRUE(part("kaoxiang")->isVisible());
    EXPECT_TRUE(part("kaoxiangkaibtn")->isVisible());
}

// --- the failure card ---------------------------------------------------------------

TEST_F(MakeConeTest, TheFailureCardClaimsEveryTouchAndAgainEmptiesTheOvenAndBringsTheLadle) {
    startBake();
    // One second is well inside the raw stage, so opening now is sure to bring the failure card.
    tickSeconds(1);
    tap(centreOf(part("kaoxiangkaibtn")));
    MakeConeFailView* card = childOfType<MakeConeFailView>(scene);
    ASSERT_NE(card, nullptr);
    auto below = TovoBaseView::create<CountingView>();
    TovoBgLayer::getInstance()->addChild(below);
    // A tap far from the card's button: it must neither reach the view below nor close the card.
    tap({5, 5});
    EXPECT_EQ(below->touches, 0);
    EXPECT_NE(childOfType<MakeConeFailView>(scene), nullptr);

    const int clicks = audio->startCount("click_btn.mp3");
    tap(centreOf(card->getUINode()->getChildByName("again")));
    EXPECT_EQ(audio->startCount("click_btn.mp3"), clicks + 1);
    EXPECT_EQ(childOfType<MakeConeFailView>(scene), nullptr);
    // The rolled cone is checked along with the three wafer pieces, as the retry has to leave
    // nothing in the oven.
    for (const char* piece : {"mianhu", "bing", "binghu", "tiantong"})
        EXPECT_FALSE(part("kaoxiangkai", piece)->isVisible()) << piece;
    EXPECT_TRUE(spoon()->isVisible());
    EXPECT_FALSE(part("shaozi", "mianhu")->isVisible());
    EXPECT_GT(spoon()->getPositionX(), kTovoDesignSize.width);
    tickSeconds(0.4);
    EXPECT_EQ(spoon()->getPosition(), scene->getSpoonHome());
}

// --- the choosers -------------------------------------------------------------------

TEST_F(MakeConeTest, TheShapeChooserLetsTouchesItMissesThroughAndTheSleeveChooserSwallowsThem) {
    openBakedOven();
    auto below = TovoBaseView::create<CountingView>();
    TovoBgLayer::getInstance()->addChild(below);
    // The same corner tap is made under both choosers with a single counter: it rises to 1 under
    // the shape chooser and must still be 1 after the tap under the sleeve chooser.
    tap({5, 5});
    EXPECT_EQ(below->touches, 1);
    auto* shapes = childOfType<MakeConeSeleceConeView>(scene);
    ASSERT_NE(shapes, nullptr);
    tap(centreOf(shapes->getUINode()->getChildByName("yes")));
    tickSeconds(0.5);
    drag(centreOf(part("kaoxiangkai", "tiantong")), centreOf(part("tiantong", "tiantong")));
    ASSERT_NE(childOfType<MakeConeSeleceCartonView>(scene), nullptr);
    tap({5, 5});
    EXPECT_EQ(below->touches, 1);
}

TEST_F(MakeConeTest, TappingAShapeRecordsItAndGreysItAloneAndYesRollsThatCone) {
    openBakedOven();
    auto* chooser = childOfType<MakeConeSeleceConeView>(scene);
    ASSERT_NE(chooser, nullptr);
    // All the shapes share the name "cone" and differ only by tag, so a lookup by name would not
    // tell them apart. The cast on the last return gives both returns the same type, which a
    // lambda without a declared one needs.
    auto cone = [&](int tag) {
        for (const auto& child : chooser->getUINode()->getChildren())
            if (child->getName() == "cone" && child->getTag() == tag) return child.get();
        return static_cast<Node*>(nullptr);
    };
    // Two picks in a row: after 4 is tapped, 2 must turn white again. The last pick is also the
    // one that "yes" has to use, hence the pictures ending in 4 below.
    for (int shape : {2, 4}) {
        tap(centreOf(cone(shape)));
        EXPECT_EQ(TovoData::getInstance()->getDanTongNum(), shape);
        for (int other = 1; other <= MakeConeView::kShapes; ++other)
            EXPECT_EQ(cone(other)->getColor(), other == shape ? engine::Color3B::GRAY : engine::Color3B::WHITE);
    }
    tickSeconds(0.5);
    tap(centreOf(chooser->getUINode()->getChildByName("yes")));
    EXPECT_EQ(childOfType<MakeConeSeleceConeView>(scene), nullptr);
    EXPECT_FALSE(part("kaoxiangkai", "bing")->isVisible());
    EXPECT_TRUE(part("kaoxiangkai", "tiantong")->isVisible());
    EXPECT_EQ(pictureOf(part("kaoxiangkai", "tiantong")), "3/1/dantong4.png");
    EXPECT_EQ(pictureOf(part("tiantong", "tiantong")), "3/1/dantong4.png");
    // The cone in the holder already has its new picture but stays unseen until the rolled one is
    // dragged there.
    EXPECT_EQ(part("tiantong", "tiantong")->getOpacity(), 1);
    EXPECT_NE(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
    EXPECT_EQ(particlesFrom(TovoEffectLayer::getInstance(), "wanchengshanguang.plist"), 1);
}

TEST_F(MakeConeTest, YesWithoutAPickKeepsTheShapeAndSleeveAlreadyRecorded) {
    // Shape 3 and sleeve 2 both differ from the 1 set in SetUp, so a chooser that fell back to the
    // first item would be caught.
    TovoData::getInstance()->setDanTongNum(3);
    TovoData::getInstance()->setDanTongZhiNum(2);
    openBakedOven();
    tap(centreOf(childOfType<MakeConeSeleceConeView>(scene)->getUINode()->getChildByName("yes")));
    EXPECT_EQ(TovoData::getInstance()->getDanTongNum(), 3);
    EXPECT_EQ(pictureOf(part("kaoxiangkai", "tiantong")), "3/1/dantong3.png");
    tickSeconds(0.5);
    drag(centreOf(part("kaoxiangkai", "tiantong")), centreOf(part("tiantong", "tiantong")));
    auto* sleeves = childOfType<MakeConeSeleceCartonView>(scene);
    ASSERT_NE(sleeves, nullptr);
    tap(centreOf(sleeves->getUINode()->getChildByName("yes")));
    EXPECT_EQ(TovoData::getInstance()->getDanTongZhiNum(), 2);
    // The first number is the sleeve family and the second the sleeve: shape 3 takes family 2, and
    // sleeve 2 was recorded, giving baozhuang2_2.
    EXPECT_EQ(pictureOf(part("tiantong", "carton")), "3/1/baozhuang2_2.png");
    EXPECT_EQ(part("tiantong", "carton")->getOpacity(), 255);
}

struct FamilyCase {
    int shape;
    const char* iconPrefix;
    const char* sleevePrefix;
};

void PrintTo(const FamilyCase& c, std::ostream* os) { *os << "shape " << c.shape; }

class SleeveFamilyTest : public MakeConeTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(SleeveFamilyTest, TheSleevesOnOfferAndOnTheConeFitTheShape) {
    const FamilyCase& c = GetParam();
    TovoData::getInstance()->setDanTongNum(c.shape);
    // The chooser is opened directly, without a bake, because only its pictures matter here. The
    // shape has to be recorded first, since it decides which sleeves are offered. It is added to
    // the scene so that "yes" can dress the scene's cone.
    auto chooser = TovoBaseView::create<MakeConeSeleceCartonView>();
    scene->addChild(chooser);
    int offered = 0;
    for (const auto& child : chooser->getUINode()->getChildren()) {
        if (child->getName() != "carton") continue;
        ++offered;
        // Shape 2 with tag 3, for instance, must show "3/1/baozhuang2_ui3.png".
        EXPECT_EQ(pictureOf(child), c.iconPrefix + std::to_string(child->getTag()) + ".png");
    }
    // Guards the loop above, which would pass unnoticed if no sleeve were found at all.
    EXPECT_EQ(offered, MakeConeView::kSleeves);
    // Sleeve 3 is picked because 1 is already recorded from SetUp; a tap that had no effect would
    // then leave the wrong picture on the cone.
    Node* third = nullptr;
    for (const auto& child : chooser->getUINode()->getChildren())
        if (child->getName() == "carton" && child->getTag() == 3) third = child.get();
    ASSERT_NE(third, nullptr);
    tap(centreOf(third));
    EXPECT_EQ(third->getColor(), engine::Color3B::GRAY);
    tickSeconds(0.5);
    tap(centreOf(chooser->getUINode()->getChildByName("yes")));
    EXPECT_EQ(pictureOf(part("tiantong", "carton")), std::string(c.sleevePrefix) + "3.png");
}

// Shapes 1 and 4 share the first family of sleeves, 2 and 3 the second, so the family number is
// not the shape number.
INSTANTIATE_TEST_SUITE_P(Shapes, SleeveFamilyTest,
                         ::testing::Values(FamilyCase{1, "3/1/baozhuang1_ui", "3/1/baozhuang1_"},
                                           FamilyCase{2, "3/1/baozhuang2_ui", "3/1/baozhuang2_"},
                                           FamilyCase{3, "3/1/baozhuang2_ui", "3/1/baozhuang2_"},
                                           FamilyCase{4, "3/1/baozhuang1_ui", "3/1/baozhuang1_"}),
                         [](const auto& info) { return "shape_" + std::to_string(info.param.shape); });

// --- the rolled cone and the finish -------------------------------------------------

TEST_F(MakeConeTest, TheRolledConeStaysWhereDroppedUntilItReachesItsHolder) {
    openBakedOven();
    tap(centreOf(childOfType<MakeConeSeleceConeView>(scene)->getUINode()->getChildByName("yes")));
    tickSeconds(0.5);
    Node* rolled = part("kaoxiangkai", "tiantong");
    const Vec2 away{150, 560};
    // Dropped short of the holder, the cone must neither vanish nor open the sleeve chooser nor
    // play the success sound.
    drag(centreOf(rolled), away);
    EXPECT_TRUE(rolled->isVisible());
    EXPECT_NEAR(centreOf(rolled).x, away.x, 0.5);
    EXPECT_EQ(childOfType<MakeConeSeleceCartonView>(scene), nullptr);
    EXPECT_EQ(audio->startCount("tuozhuai_success.mp3"), 0);

    // The start is read again from the cone itself, because it now lies where it was dropped.
    drag(centreOf(rolled), centreOf(part("tiantong", "tiantong")));
    EXPECT_FALSE(rolled->isVisible());
    EXPECT_EQ(part("tiantong", "tiantong")->getOpacity(), 255);
    EXPECT_EQ(audio->startCount("tuozhuai_success.mp3"), 1);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
    EXPECT_NE(childOfType<MakeConeSeleceCartonView>(scene), nullptr);
}

TEST_F(MakeConeTest, TheSleeveGoesOnWithConfettiAndASecondLaterTheCheerAndNext) {
    openBakedOven();
    tap(centreOf(childOfType<MakeConeSeleceConeView>(scene)->getUINode()->getChildByName("yes")));
    tickSeconds(0.5);
    drag(centreOf(part("kaoxiangkai", "tiantong")), centreOf(part("tiantong", "tiantong")));
    tickSeconds(0.5);
    EXPECT_FALSE(nextShown());
    // Counted just before the tap, so that only the chime of this "yes" is measured.
    const int chimes = audio->startCount("lingling.mp3");
    tap(centreOf(childOfType<MakeConeSeleceCartonView>(scene)->getUINode()->getChildByName("yes")));
    EXPECT_EQ(childOfType<MakeConeSeleceCartonView>(scene), nullptr);
    EXPECT_EQ(particlesFrom(TovoEffectLayer::getInstance(), "sanhua.plist"), 1);
    EXPECT_EQ(audio->startCount("lingling.mp3"), chimes + 1);
    // 0.9 s is too early for the cheer and the next button, while 1.05 s is late enough. The
    // confetti, by contrast, comes with the tap itself.
    tickSeconds(0.9);
    EXPECT_EQ(childOfType<StepEndView>(scene), nullptr);
    EXPECT_EQ(audio->startCount("hecai.mp3"), 0);
    EXPECT_FALSE(nextShown());
    tickSeconds(0.15);
    EXPECT_TRUE(nextShown());
    EXPECT_NE(childOfType<StepEndView>(scene), nullptr);
    EXPECT_EQ(audio->startCount("hecai.mp3"), 1);
    // Calls the handler directly with no sender. It comes last because it leaves the cone scene.
    TovoButtonLayer::getInstance()->onNext(nullptr);
    EXPECT_EQ(TovoScreenManager::getInstance()->getCurrentScene(), SCENE_ICECREAM);
}

// --- the pictures ------------------------------------------------------------------

bool exists(const std::string& file) { return engine::FileUtils::getInstance()->isFileExist(file); }

// Collects the tags in layout order from the root's direct children. A layout that fails to load
// gives an empty list, which callers must check for, since looping over it would test nothing.
std::vector<int> tagsOf(const char* layout, const char* item) {
    std::vector<int> tags;
    auto doc = engine::LayoutReader::load(layout);
    if (!doc) return tags;
    for (const auto& child : doc->root->getChildren())
        if (child->getName() == item) tags.push_back(child->getTag());
    return tags;
}

// The pictures of its layouts: ScreenLayoutsTest.
TEST_F(MakeConeTest, EveryParticleEffectTheStepShowsHasItsPicture) {
    for (const char* particles : {"reqi.plist", "wanchengshanguang.plist", "sanhua.plist"}) {
        auto system = engine::ParticleSystem::create(particles);
        // Settings and picture are checked apart, so a failure tells whether the effect's file or
        // its texture is missing.
        EXPECT_TRUE(system->hasConfig()) << particles;
        EXPECT_NE(system->getTexture(), nullptr) << particles;
    }
}

// The choosers' tags are the numbers the later steps read back: every shape and sleeve on
// offer has its picture at every place the cone is shown.
TEST_F(MakeConeTest, EveryShapeAndSleeveOnOfferHasItsPicturesWhereverTheConeIsShown) {
    const std::vector<int> shapes = tagsOf("makecone_selectcone.csb", "cone");
    const std::vector<int> sleeves = tagsOf("makecone_selectcarton.csb", "carton");
    // The sizes are asserted before the loops, so an unreadable layout or a missing item fails
    // here instead of shortening the check.
    ASSERT_EQ(shapes.size(), std::size_t(MakeConeView::kShapes));
    ASSERT_EQ(sleeves.size(), std::size_t(MakeConeView::kSleeves));
    for (int shape : shapes) {
        const std::string n = std::to_string(shape);
        // These pictures depend on the shape alone; shape 2 needs "3/1/dantong2.png" and
        // "4/1/tong2.png" among others.
        for (const std::string& picture : {"3/1/dantong" + n, "3/1/dantong_ui" + n, "4/1/tong" + n, "5/2/danting" + n})
            EXPECT_TRUE(exists(picture + ".png")) << picture;
        for (int sleeve : sleeves) {
            const std::string m = std::to_string(sleeve);
            // Each pair of shape and sleeve is checked. The first two names go through the shape's
            // sleeve family, but the last uses the shape's own number: shape 3 with sleeve 2 needs
            // "5/2/baozhuang3_2.png".
            for (const std::string& picture : {MakeConeView::sleevePrefix(shape) + m,
                                               MakeConeView::sleeveIconPrefix(shape) + m,
                                               "5/2/baozhuang" + n + "_" + m})
                EXPECT_TRUE(exists(picture + ".png")) << picture;
        }
    }
}

}  // namespace

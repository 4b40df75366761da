// The hand for a lost child: on every step, after five seconds without progress the
// effect layer's hand shows the next thing to do, and the next touch takes it away; a
// hand the step shows itself stays as it is. The soft-serve machine's invisible places
// show while their ingredient is in the hand.
#include <gtest/gtest.h>

#include <string>

#include "app/ScenarioRunner.h"
#include "app/ScenarioTargets.h"
#include "engine/core/Director.h"
#include "game/frame/TovoEffectLayer.h"
#include "game/frame/TovoLayers.h"
#include "game/frame/TovoScreenManager.h"
#include "game/frame/TovoSoundManager.h"
#include "game/kitchen/MakeIceCreamFuShiView.h"
#include "game/tools/TovoTargetOutline.h"
#include "tests/support/CaseNames.h"
#include "tests/support/GameFixture.h"

using engine::InputEvent;
using engine::Node;

namespace {

struct IdleCase {
    const char* name;
    int scene;
    const char* play;  // up to the moment the child stops
    const char* node;  // what the hand shows: a tap on it, or a drag from it
    const char* to;    // where to, for a drag
};

void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

const IdleCase kCases[] = {
    {"ingredients_before_any_drag", SCENE_SELECT, "wait 0.5\n", "tool/*/shui", "root/shui"},
    {"batter_the_next_tool", SCENE_BATTER, "drag tool/*/mianfen to root/mianfen\nwait 0.4\ntap root/mianfen\nwait 2.5\n",
     "tool/*/suda", "root/suda"},
    {"cone_the_failure_cards_button", SCENE_CONE,
     "tap kaoxiangkaibtn\nwait 0.5\ndrag root/shaozi to wan/mianhu\nwait 0.9\n"
     "drag root/shaozi to kaoxiangkai/shaozi\nwait 1.2\ntap kaoxiangguanbtn\nwait 9.2\n",
     "again", nullptr},
    {"the_fruit_plate", SCENE_ICECREAM,
     "tap root/kaikou\nwait 0.3\ndrag tool/*/yan to root/yan\nwait 0.4\ndrag tool/*/shui to root/shui\nwait 0.4\n"
     "drag tool/*/niunai to root/niunai\nwait 2.1\n",
     "tool/*/shuiguopan", nullptr},
    {"a_fruit_onto_the_board", SCENE_ICECREAM,
     "tap root/kaikou\nwait 0.3\ndrag tool/*/yan to root/yan\nwait 0.4\ndrag tool/*/shui to root/shui\nwait 0.4\n"
     "drag tool/*/niunai to root/niunai\nwait 2.1\ntap tool/*/shuiguopan\nwait 0.3\n",
     "tool/*/caomei", "root/anban"},
    {"the_back_button", SCENE_ICECREAM,
     "tap root/kaikou\nwait 0.3\ndrag tool/*/yan to root/yan\nwait 0.4\ndrag tool/*/shui to root/shui\nwait 0.4\n"
     "drag tool/*/niunai to root/niunai\nwait 2.1\ntap tool/*/shuiguopan\ndrag tool/*/caomei to root/anban\n"
     "wait 0.6\ndown tool/*/dao\nmove caomei/xuxian1/[0] 0.5 with topleft\nmove caomei/xuxian1/[6] 1.0 with topleft\n"
     "wait 0.6\nmove caomei/xuxian2/[0] 0.3 with topleft\nmove caomei/xuxian2/[6] 1.0 with topleft\nup\nwait 3.5\n",
     "tool/*/back", nullptr},
    {"dressup_a_category", SCENE_DRESSUP, "wait 0.5\n", "tool/*/dressqiaokeli", nullptr},
    {"the_shows_mouth_button", SCENE_SHOW, "wait 0.5\n", "zui", nullptr},
    {"the_huds_next_button_once_a_step_is_done", SCENE_SELECT,
     "drag tool/*/shui to root/shui\nwait 0.4\ndrag tool/*/niunai to root/niunai\nwait 0.4\n"
     "drag tool/*/suda to root/suda\nwait 0.4\ndrag tool/*/tang to root/tang\nwait 0.4\n"
     "drag tool/*/jidan1 to root/jidan1\nwait 0.4\ndrag tool/*/jidan2 to root/jidan2\nwait 0.6\n",
     "@mainbtn_next.png", nullptr},
};

class IdleHintTest : public GameFixture, public testing::WithParamInterface<IdleCase> {
protected:
    static TovoIdleHint& hint() { return TovoEffectLayer::getInstance()->getIdleHint(); }
};

TEST_P(IdleHintTest, AfterFiveSecondsWithoutProgressTheHandShowsTheNextThingUntilATouch) {
    const IdleCase& c = GetParam();
    TovoScreenManager::getInstance()->changeScene(c.scene, false);
    ASSERT_EQ(play(c.play), 0);
    // The step's own hands are left alone; what stays on screen here is the idle one's.
    TovoEffectLayer::getInstance()->removeClickHead();
    TovoEffectLayer::getInstance()->removeMoveHead();
    tap({1, 1});  // a touch on nothing: from here the child does nothing
    tickSeconds(4.9);
    EXPECT_EQ(hint().getHand(), nullptr) << "not before five seconds";
    tickSeconds(0.2);
    ASSERT_NE(hint().getHand(), nullptr);
    const TovoNextMove shown = hint().getShownMove();
    EXPECT_EQ(shown.node, scenario::topmostShown(c.node)) << scenario::describe(shown.node);
    EXPECT_EQ(shown.to, c.to ? scenario::topmostShown(c.to) : nullptr) << scenario::describe(shown.to);
    EXPECT_EQ(hint().getHand(), c.to ? TovoEffectLayer::getInstance()->getMoveHead()
                                     : TovoEffectLayer::getInstance()->getClickHead());
    tap({1, 1});
    EXPECT_EQ(hint().getHand(), nullptr) << "the next touch takes it away";
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Steps, IdleHintTest, testing::ValuesIn(kCases), NamedAfterPrintTo());

class IdleHintFixture : public GameFixture {
protected:
};

TEST_F(IdleHintFixture, AHandTheStepShowsItselfStaysAndNoOtherIsAdded) {
    TovoScreenManager::getInstance()->changeScene(SCENE_ICECREAM, false);
    engine::Sprite* lidHand = TovoEffectLayer::getInstance()->getClickHead();
    ASSERT_NE(lidHand, nullptr);
    tickSeconds(12);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead(), lidHand);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getIdleHint().getHand(), nullptr);
}

// Salt and milk have no outline on the machine: while one is in the hand its place shows
// faintly, and a drop beside it puts the place back out of sight.
TEST_F(IdleHintFixture, AnInvisiblePlaceShowsWhileItsIngredientIsDragged) {
    TovoScreenManager::getInstance()->changeScene(SCENE_ICECREAM, false);
    tickSeconds(0.6);
    tap(scenario::centreOnScreen(scenario::topmostShown("root/kaikou")));
    tickSeconds(0.3);
    for (const char* name : {"yan", "niunai"}) {
        Node* tool = scenario::topmostShown(std::string("tool/*/") + name);
        Node* place = scenario::findNodes(std::string("root/") + name).back();
        ASSERT_TRUE(tool && place) << name;
        EXPECT_EQ(place->getOpacity(), MakeIceCreamFuShiToolView::kPlaceHidden) << name;
        const engine::Vec2 from = scenario::centreOnScreen(tool);
        touch(InputEvent::Type::TouchBegan, from);
        for (int i = 1; i <= 10; ++i) touch(InputEvent::Type::TouchMoved, from + engine::Vec2{0, 12.0f * i});
        EXPECT_EQ(place->getOpacity(), TovoTargetOutline::kOpacity) << name;
        touch(InputEvent::Type::TouchEnded, from + engine::Vec2{0, 120});
        EXPECT_EQ(place->getOpacity(), MakeIceCreamFuShiToolView::kPlaceHidden) << name << " after a drop beside it";
        tickSeconds(0.4);
    }
}

struct OutlineCase {
    const char* name;
    int scene;
    const char* play;    // up to the moment the tool is taken
    const char* tool;    // what the finger holds
    const char* target;  // where it goes, drawn invisibly
};

void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

const OutlineCase kOutlineCases[] = {
    {"batter_flour", SCENE_BATTER, "wait 0.5\n", "tool/*/mianfen", "root/mianfen"},
    {"cone_full_ladle", SCENE_CONE, "tap kaoxiangkaibtn\nwait 0.5\ndrag root/shaozi to wan/mianhu\nwait 0.9\n",
     "root/shaozi", "kaoxiangkai/shaozi"},
    {"icecream_salt", SCENE_ICECREAM, "tap root/kaikou\nwait 0.3\n", "tool/*/yan", "root/yan"},
};

class OutlineTest : public IdleHintFixture, public testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineTest, AnInvisibleTargetShowsWhileItsToolIsHeldAndGoesBackWhenItIsLetGo) {
    const OutlineCase& c = GetParam();
    TovoScreenManager::getInstance()->changeScene(c.scene, false);
    ScenarioRunner runner(ScenarioHooks{});
    runner.setEcho(false);
    ASSERT_EQ(runner.runText(c.play), 0);
    Node* target = scenario::findNodes(c.target).back();
    const std::uint8_t before = target->getOpacity();
    ASSERT_LE(before, TovoTargetOutline::kInvisibleAtMost);
    ASSERT_EQ(runner.runText(std::string("down ") + c.tool + "\nmove 520 330 0.2\n"), 0);
    EXPECT_EQ(target->getOpacity(), TovoTargetOutline::kOpacity);
    ASSERT_EQ(runner.runText("up\nwait 0.5\n"), 0);
    EXPECT_EQ(target->getOpacity(), before) << "let go away from it";
}

INSTANTIATE_TEST_SUITE_P(Targets, OutlineTest, testing::ValuesIn(kOutlineCases), NamedAfterPrintTo());

}  // namespace

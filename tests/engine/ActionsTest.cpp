// Timed actions on the manual clock: end states, the tick each one finishes on, the
// carry of unused time through sequences, easing, repeats, and call-backs that change
// the tree or the action list while the actions are being stepped.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/ManualClock.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "tests/support/SceneFixture.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

using testclock::kFrame;
// Bounds the loops that wait for an action to end, so one that never finishes fails a tick
// comparison instead of hanging the test binary. At 60 ticks a second this is over 166 s, while
// the longest run waited for here takes 66 ticks.
constexpr int kTickLimit = 10000;

class ActionsTest : public SceneFixture {
protected:

    // `dt` is the length of one tick in seconds. A test may pass a coarser clock, such as 0.1 s,
    // to make steps end in the middle of a tick.
    static void tick(int frames = 1, double dt = kFrame) {
        testclock::tickFrames(frames, dt);
    }
    // Ticks until `n` runs no action; returns the number of ticks that took.
    static int ticksUntilIdle(const Node& n, double dt = kFrame) {
        int ticks = 0;
        // The count is read before each tick, so a node that is already idle gives 0 and the clock
        // does not move.
        while (n.getNumberOfRunningActions() > 0 && ticks < kTickLimit) {
            tick(1, dt);
            ++ticks;
        }
        return ticks;
    }

};

// --- every action: end state and the tick it ends on ---

struct ActionCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters, digits and underscores, as gtest demands.
    const char* name;
    // Runs before `make`, so relative actions start from a known state: MoveBy from (10, 10) by
    // (30, -20) has to end on (40, -10).
    std::function<void(Node&)> prepare;
    // A factory, because the table is filled during static initialization while the action is
    // wanted only in the test body. It also gets the node, which the CallFunc case needs for its
    // capture.
    std::function<RefPtr<Action>(Node&)> make;
    // The duration times 60, so 0.25 s gives 15. Instant actions and moves of zero length still
    // need one tick, since they do their work when they are first stepped.
    int ticks;  // the tick on which the action is finished
    // Called on the ending tick and again ten ticks later, so it must hold at both moments.
    std::function<void(const Node&)> check;
};

void startAt(Node& n, Vec2 p) { n.setPosition(p); }
// gtest finds this overload through the argument's namespace and prints the case name in a failure
// message instead of the raw bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

const ActionCase kActionCases[] = {
    {"MoveTo", [](Node& n) { startAt(n, {10, 10}); }, [](Node&) { return MoveTo::create(0.5, {100, 50}); }, 30,
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100, 50)); }},
    {"MoveBy", [](Node& n) { startAt(n, {10, 10}); }, [](Node&) { return MoveBy::create(0.25, {30, -20}); }, 15,
     [](const Node& n) {
         // Relative moves are compared with a float tolerance, while the MoveTo cases have to land
         // exactly on their target.
         EXPECT_FLOAT_EQ(n.getPositionX(), 40);
         EXPECT_FLOAT_EQ(n.getPositionY(), -10);
     }},
    {"JumpTo", [](Node& n) { startAt(n, {0, 0}); }, [](Node&) { return JumpTo::create(1.0, {200, 0}, 50, 2); }, 60,
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(200, 0)); }},
    {"ScaleToUniform", [](Node& n) { n.setScale(0.5f); }, [](Node&) { return ScaleTo::create(0.5, 2.0f); }, 30,
     [](const Node& n) {
         EXPECT_FLOAT_EQ(n.getScaleX(), 2);
         EXPECT_FLOAT_EQ(n.getScaleY(), 2);
     }},
    {"ScaleToXY", [](Node& n) { n.setScale(1, 4); }, [](Node&) { return ScaleTo::create(0.5, 2.0f, 3.0f); }, 30,
     [](const Node& n) {
         EXPECT_FLOAT_EQ(n.getScaleX(), 2);
         EXPECT_FLOAT_EQ(n.getScaleY(), 3);
     }},
    {"RotateTo", [](Node& n) { n.setRotation(0); }, [](Node&) { return RotateTo::create(0.5, 90); }, 30,
     [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 90); }},
    {"RotateToAcrossZero", [](Node& n) { n.setRotation(350); }, [](Node&) { return RotateTo::create(0.5, 10); }, 30,
     [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 10); }},
    {"FadeTo", [](Node& n) { n.setOpacity(255); }, [](Node&) { return FadeTo::create(1.0, 0); }, 60,
     [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
    {"DelayTime", [](Node& n) { startAt(n, {5, 5}); }, [](Node&) { return DelayTime::create(0.3); }, 18,
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(5, 5)); }},
    {"CallFunc", [](Node& n) { n.setTag(0); }, [](Node& n) { return CallFunc::create([&n] { n.setTag(n.getTag() + 1); }); },
     1, [](const Node& n) { EXPECT_EQ(n.getTag(), 1); }},
    {"Show", [](Node& n) { n.setVisible(false); }, [](Node&) { return Show::create(); }, 1,
     [](const Node& n) { EXPECT_TRUE(n.isVisible()); }},
    {"Hide", [](Node& n) { n.setVisible(true); }, [](Node&) { return Hide::create(); }, 1,
     [](const Node& n) { EXPECT_FALSE(n.isVisible()); }},
    {"RemoveSelf", [](Node&) {}, [](Node&) { return RemoveSelf::create(); }, 1,
     [](const Node& n) {
         EXPECT_EQ(n.getParent(), nullptr);
         EXPECT_FALSE(n.isRunning());
     }},
    {"ZeroDurationMove", [](Node& n) { startAt(n, {0, 0}); }, [](Node&) { return MoveTo::create(0, {7, 8}); }, 1,
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(7, 8)); }},
    {"Sequence", [](Node& n) { startAt(n, {0, 0}); },
     [](Node&) { return Sequence::create({MoveBy::create(0.2, {10, 0}), MoveBy::create(0.3, {0, 10})}); }, 30,
     [](const Node& n) {
         // The second step starts from where the first one left the node. 0.2 s is 12 ticks and
         // 0.3 s is 18, which makes the 30 expected here.
         EXPECT_FLOAT_EQ(n.getPositionX(), 10);
         EXPECT_FLOAT_EQ(n.getPositionY(), 10);
     }},
    {"SpawnLastsAsLongAsItsLongestPart", [](Node& n) { startAt(n, {0, 0}); },
     [](Node&) { return Spawn::create({MoveTo::create(0.2, {10, 0}), FadeTo::create(0.5, 100)}); }, 30,
     [](const Node& n) {
         // The move is over on tick 12 and the node has to stay there while the fade goes on to
         // tick 30.
         EXPECT_EQ(n.getPosition(), Vec2(10, 0));
         EXPECT_EQ(n.getOpacity(), 100);
     }},
    {"Repeat", [](Node& n) { startAt(n, {0, 0}); }, [](Node&) { return Repeat::create(MoveBy::create(0.1, {5, 0}), 3); },
     18, [](const Node& n) { EXPECT_FLOAT_EQ(n.getPositionX(), 15); }},
    {"EaseBackOutEndsOnTarget", [](Node& n) { startAt(n, {0, 0}); },
     [](Node&) { return EaseBackOut::create(MoveTo::create(0.5, {100, 0})); }, 30,
     [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100, 0)); }},
    {"EaseBackInEndsOnTarget", [](Node& n) { n.setScale(1); },
     [](Node&) { return EaseBackIn::create(ScaleTo::create(0.25, 3.0f)); }, 15,
     [](const Node& n) { EXPECT_FLOAT_EQ(n.getScale(), 3); }},
};

class EveryAction : public ActionsTest, public ::testing::WithParamInterface<ActionCase> {};

// Stops one tick short of the end, where the action must still be listed, and then takes the last
// tick. An action that ends a tick early fails the first count, and one that ends late fails the
// second.
TEST_P(EveryAction, EndsOnItsTickInItsEndState) {
    const ActionCase& c = GetParam();
    c.prepare(*node);
    node->runAction(c.make(*node));
    // A one-tick action has no earlier tick on which it could be seen running.
    if (c.ticks > 1) {
        tick(c.ticks - 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "finished early";
    }
    tick();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "not finished on tick " << c.ticks;
    c.check(*node);
    // Nothing moves after the end.
    tick(10);
    // Catches actions that act again after they are done. CallFunc, for one, adds to the tag
    // rather than setting it, so a second run would show as 2.
    c.check(*node);
}

// Names come out as Table/EveryAction.EndsOnItsTickInItsEndState/MoveTo, so a single case can be
// picked with --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Table, EveryAction, ::testing::ValuesIn(kActionCases),
                         [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// Many ending on one node in one frame (a column of buttons closed many times over): all
// leave the node's list, and an action stepped after them that frame already sees them gone.
TEST_F(ActionsTest, ActionsEndingTogetherAllLeaveAndAreGoneForWhatRunsAfterThem) {
    // Hides the fixture's `node` on purpose of a clean count: only the actions started below are
    // on this one.
    auto node = Node::create();
    scene->addChild(node);
    constexpr int kEnding = 2000;
    for (int i = 0; i < kEnding; ++i) {
        auto ending = DelayTime::create(0.1);
        ending->setTag(7);
        node->runAction(ending);
    }
    std::size_t runningSeen = 0;
    Action* taggedSeen = nullptr;
    // Started last, so it is stepped after the 2000 delays. Its own first delay has the same
    // length, which puts the call-back in the very frame in which they end.
    node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] {
                                          runningSeen = node->getNumberOfRunningActions();
                                          taggedSeen = node->getActionByTag(7);
                                          node->stopActionByTag(7);  // nothing left to stop
                                      }),
                                      DelayTime::create(1)}));
    tick(6);  // 0.1 s: every delay ends in this frame
    EXPECT_EQ(runningSeen, 1u);  // the sequence itself
    EXPECT_EQ(taggedSeen, nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The list itself must have shrunk too, with no ended actions left behind in it.
    EXPECT_EQ(node->actionsForManager().size(), 1u);
    // The sequence lasts 1.1 s in all. Six ticks are used up, so its closing 1 s delay takes the
    // remaining 60.
    EXPECT_EQ(ticksUntilIdle(*node), 60);
}

TEST_F(ActionsTest, InBetweenValuesFollowTheClock) {
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(1.0, {120, 60}));
    // 15 ticks are 0.25 s, a quarter of the way to (120, 60), which is (30, 15).
    tick(15);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 15, 1e-3);

    auto jumper = Node::create();
    scene->addChild(jumper);
    // Two hops in 1 s take 0.5 s each, so the first one peaks at 0.25 s, when x has covered a
    // quarter of 200.
    jumper->runAction(JumpTo::create(1.0, {200, 0}, 50, 2));
    tick(15);  // a quarter through: top of the first hop
    EXPECT_NEAR(jumper->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(jumper->getPositionY(), 50, 1e-3);

    auto fader = Node::create();
    scene->addChild(fader);
    fader->runAction(FadeTo::create(1.0, 55));
    tick(30);
    // Opacity goes from 255 down to 55, and half of that 200 is gone after 30 ticks. The tolerance
    // of 1 leaves room for rounding.
    EXPECT_NEAR(fader->getOpacity(), 155, 1);

    auto turner = Node::create();
    turner->setRotation(350);
    scene->addChild(turner);
    turner->runAction(RotateTo::create(0.5, 10));
    tick(15);  // the short way round passes 0, never 180
    // Half of the 20 degrees from 350 to 10 ends on 0, which may be reported as 0, as 360 or as a
    // hair to either side. Folding into one turn lets the check accept a value near either end of
    // the range.
    const float r = std::fmod(turner->getRotation() + 360.0f, 360.0f);
    EXPECT_TRUE(r < 1e-3f || r > 360 - 1e-3f) << turner->getRotation();
}

// --- unused time carried through a sequence ---

struct ChainCase {
    const char* name;
    // Lengths of the steps in seconds, in the order they run.
    std::vector<double> steps;
    int ticks;
};

// The parentheses choose the constructor that takes a count and a value. Braces would ask for a
// list of elements instead.
std::vector<double> repeated(int count, double step) { return std::vector<double>(static_cast<std::size_t>(count), step); }

// `ticks` is the sum of the steps times 60, not the sum of steps each rounded up to whole frames.
// A step of 0.025 s is one and a half frames: forty of them rounded up singly would take 80 ticks,
// but with the unused time carried over they take 60.
const ChainCase kChainCases[] = {
    {"ThreeSteps1100ms", {0.3, 0.3, 0.5}, 66},
    {"Twenty50msSteps", repeated(20, 0.05), 60},
    {"Forty25msSteps", repeated(40, 0.025), 60},  // steps shorter than two frames
    {"Eleven100msSteps", repeated(11, 0.1), 66},
    {"OddSteps", {0.01, 0.07, 0.02, 0.4, 0.5}, 60},
};

struct ClockCase {
    const char* name;
    double dt;
};
// The second clock is 1/60 rounded to float and widened again, which makes it slightly longer than
// the first. Both must give the same end ticks, so rounding in the summed time may not shift an
// end by a frame.
const ClockCase kClocks[] = {{"Double", 1.0 / 60}, {"Float", static_cast<double>(0.016666668f)}};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

// Combines each chain with each clock, which gives ten tests.
class SequenceCarry : public ActionsTest,
                      public ::testing::WithParamInterface<std::tuple<ChainCase, ClockCase>> {};

TEST_P(SequenceCarry, EndsOnTheTickThatReachesTheTotal) {
    const auto& [chain, clock] = GetParam();
    std::vector<RefPtr<Action>> steps;
    // Each step moves x by 1, so the final x counts the steps that ran in full: 40 for the chain
    // of forty.
    for (double d : chain.steps) steps.push_back(MoveBy::create(d, {1, 0}));
    int endTick = 0;
    int ticks = 0;
    // As the last step, this records the tick on which the chain before it ended. It must be the
    // same tick on which the whole sequence leaves the node.
    steps.push_back(CallFunc::create([&] { endTick = ticks; }));
    node->setPosition(0, 0);
    node->runAction(Sequence::create(std::move(steps)));
    while (node->getNumberOfRunningActions() > 0 && ticks < kTickLimit) {
        // Raised before the tick, so a call-back that runs inside it reads the number of the
        // current tick, counted from 1.
        ++ticks;
        tick(1, clock.dt);
    }
    EXPECT_EQ(ticks, chain.ticks);
    EXPECT_EQ(endTick, chain.ticks);
    EXPECT_FLOAT_EQ(node->getPositionX(), static_cast<float>(chain.steps.size()));
}

INSTANTIATE_TEST_SUITE_P(Table, SequenceCarry, ::testing::Combine(::testing::ValuesIn(kChainCases), ::testing::ValuesIn(kClocks)),
                         [](const auto& info) {
                             // Joins both names, as in ThreeSteps1100msDouble, because the chain
                             // name alone would appear twice.
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

TEST_F(ActionsTest, EachStepOfASequenceStartsOnTheTickThePreviousEnds) {
    std::vector<int> marks;
    int ticks = 0;
    auto mark = [&] { marks.push_back(ticks); };
    node->runAction(Sequence::create({DelayTime::create(0.3), CallFunc::create(mark), DelayTime::create(0.3),
                                      CallFunc::create(mark), DelayTime::create(0.5), CallFunc::create(mark)}));
    while (node->getNumberOfRunningActions() > 0 && ticks < kTickLimit) {
        ++ticks;
        tick();
    }
    // The delays end at 0.3 s, 0.6 s and 1.1 s, which are ticks 18, 36 and 66. The calls between
    // them take no tick of their own.
    EXPECT_EQ(marks, (std::vector<int>{18, 36, 66}));
}

TEST_F(ActionsTest, RepeatedShortStepsDoNotDriftEither) {
    // 0.025 s does not divide into frames: without the carry each pass would take two frames.
    int calls = 0;
    // A pass lasts one and a half frames, so two passes fill three ticks and forty fill 60.
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(0.025), CallFunc::create([&] { ++calls; })}), 40));
    EXPECT_EQ(ticksUntilIdle(*node), 60);
    EXPECT_EQ(calls, 40);
}

TEST_F(ActionsTest, InstantStepsAllRunOnTheSameTick) {
    std::vector<std::string> log;
    node->setVisible(false);
    // A MoveTo of zero length counts as instant here, so the call-back after it still runs in the
    // same tick, and in the order given.
    node->runAction(Sequence::create({Show::create(), CallFunc::create([&] { log.push_back("a"); }),
                                      MoveTo::create(0, {3, 4}), CallFunc::create([&] { log.push_back("b"); })}));
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// --- easing ---

struct EaseCase {
    float t;
    float in;
    float out;
};
// The out curve mirrors the in curve, out(t) = 1 - in(1 - t). In the middle that gives 1 +
// 0.0876975 = 1.0876975. Values below 0 and above 1 are intended, while both ends must come out as
// 0 and 1.
const EaseCase kEaseCases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, -0.0876975f, 1.0876975f}, {1.0f, 1.0f, 1.0f}};

// Calls `ease` directly, without a node or a clock. The inner delays are there only because an
// ease has to wrap an action.
TEST(EaseBack, ValuesAtStartMiddleAndEnd) {
    auto in = EaseBackIn::create(DelayTime::create(1));
    auto out = EaseBackOut::create(DelayTime::create(1));
    for (const EaseCase& c : kEaseCases) {
        EXPECT_NEAR(in->ease(c.t), c.in, 1e-6) << "in at " << c.t;
        EXPECT_NEAR(out->ease(c.t), c.out, 1e-6) << "out at " << c.t;
    }
}

TEST_F(ActionsTest, EaseBackShapesTheInnerActionOnTheClock) {
    node->setPosition(0, 0);
    node->runAction(EaseBackIn::create(MoveTo::create(1.0, {1000, 0})));
    auto other = Node::create();
    scene->addChild(other);
    other->runAction(EaseBackOut::create(MoveTo::create(1.0, {1000, 0})));
    // Half of the 1 s run, so the eased time is -0.0876975 for one node and 1.0876975 for the
    // other. Times the distance of 1000, that gives the two positions below.
    tick(30);
    EXPECT_NEAR(node->getPositionX(), -87.6975, 0.01);  // pulls back first
    EXPECT_NEAR(other->getPositionX(), 1087.6975, 0.01);  // overshoots
    tick(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1000);
    EXPECT_FLOAT_EQ(other->getPositionX(), 1000);
}

// An ease drives a composite by eased time: the x position at a few ticks of a 1 s run
// from x = 0, with 2t² / 1 - 2(1-t)² for EaseInOut.
struct EasedCompositeCase {
    const char* name;
    std::function<RefPtr<Action>()> make;
    // Tick numbers must rise and stay at 59 or below, since the test moves forward by the
    // difference between them and then on to tick 59.
    std::vector<std::pair<int, float>> xAtTick;
    float endX;
};
void PrintTo(const EasedCompositeCase& c, std::ostream* os) { *os << c.name; }

// With EaseInOut, tick 15 is t = 0.25 and 2t² = 0.125, so x is 25 of 200. Nesting eases 0.125 once
// more to 0.03125, which is 6.25. For BackOut at tick 30 the eased time is 1.0876975: the second
// move is then (1.0876975 - 0.5) / 0.5 = 1.175395 done, and x is 100 + 117.5395. BackIn takes the
// first move to -0.175395, so x is -17.5395. Each case lasts 1 s.
const EasedCompositeCase kEasedComposites[] = {
    {"SequenceOfTwoMoves",
     [] { return EaseInOut::create(Sequence::create({MoveBy::create(0.5, {100, 0}), MoveBy::create(0.5, {100, 0})})); },
     {{15, 25}, {30, 100}, {45, 175}},
     200},
    {"SpawnOfAMoveAndAShorterMove",
     [] { return EaseInOut::create(Spawn::create({MoveBy::create(1.0, {200, 0}), DelayTime::create(0.25)})); },
     {{15, 25}, {30, 100}, {45, 175}},
     200},
    {"RepeatOfAMove", [] { return EaseInOut::create(Repeat::create(MoveBy::create(0.5, {100, 0}), 2)); },
     {{15, 25}, {30, 100}, {45, 175}},
     200},
    {"NestedEases", [] { return EaseInOut::create(EaseInOut::create(MoveTo::create(1.0, {200, 0}))); },
     {{15, 6.25f}, {30, 100}, {45, 193.75f}},
     200},
    {"BackOutSequenceOvershootsItsLastStep",
     [] { return EaseBackOut::create(Sequence::create({MoveBy::create(0.5, {100, 0}), MoveBy::create(0.5, {100, 0})})); },
     {{30, 217.5395f}},
     200},
    {"BackInSequencePullsItsFirstStepBack",
     [] { return EaseBackIn::create(Sequence::create({MoveBy::create(0.5, {100, 0}), MoveBy::create(0.5, {100, 0})})); },
     {{30, -17.5395f}},
     200},
};

class EasedComposite : public ActionsTest, public ::testing::WithParamInterface<EasedCompositeCase> {};

TEST_P(EasedComposite, FollowsTheEasedTimeAndEndsOnItsTick) {
    const EasedCompositeCase& c = GetParam();
    node->setPosition(0, 0);
    node->runAction(c.make());
    int ticks = 0;
    for (const auto& [at, x] : c.xAtTick) {
        // The table holds absolute ticks, so only the distance from the last one read is stepped.
        tick(at - ticks);
        ticks = at;
        EXPECT_NEAR(node->getPositionX(), x, 0.05) << "tick " << at;
    }
    // Tick 59 is the last one on which a 1 s action may still be running, whatever its eased time
    // has done in between.
    tick(59 - ticks);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "finished early";
    tick();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "not finished on tick 60";
    EXPECT_FLOAT_EQ(node->getPositionX(), c.endX);
}

INSTANTIATE_TEST_SUITE_P(Table, EasedComposite, ::testing::ValuesIn(kEasedComposites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, AnEasedSequencesCallBackRunsOnceWhenTheEasedTimeReachesIt) {
    int calls = 0;
    int calledOn = 0;
    int ticks = 0;
    // EaseBackOut reaches the middle early (at about 0.13 s of the 1 s) and then overshoots
    // the end and comes back: the call-back runs once, when the middle is first reached.
    node->runAction(EaseBackOut::create(Sequence::create(
        {DelayTime::create(0.5), CallFunc::create([&] { ++calls; calledOn = ticks; }), DelayTime::create(0.5)})));
    while (node->getNumberOfRunningActions() > 0 && ticks < kTickLimit) {
        ++ticks;
        tick();
    }
    EXPECT_EQ(calls, 1);
    // 0.13 s is 7.8 frames, so the middle is first reached during the eighth tick.
    EXPECT_EQ(calledOn, 8);
    EXPECT_EQ(ticks, 60);
}

TEST_F(ActionsTest, EveryKindHandsItsUnusedTimeToTheNextStep) {
    // Each first step lasts 0.25 s; on a 0.1 s clock it ends 0.05 s into the third tick,
    // so the 0.25 s move after it ends on the fifth tick, not the sixth.
    const std::vector<std::pair<const char*, std::function<RefPtr<Action>()>>> kinds = {
        {"delay", [] { return DelayTime::create(0.25); }},
        {"move", [] { return MoveBy::create(0.25, {0, 1}); }},
        {"sequence", [] { return Sequence::create({DelayTime::create(0.1), DelayTime::create(0.15)}); }},
        {"spawn", [] { return Spawn::create({DelayTime::create(0.25), DelayTime::create(0.1)}); }},
        {"repeat", [] { return Repeat::create(DelayTime::create(0.125), 2); }},
        {"ease", [] { return EaseInOut::create(DelayTime::create(0.25)); }},
        {"eased sequence", [] { return EaseInOut::create(Sequence::create({DelayTime::create(0.1), DelayTime::create(0.15)})); }},
    };
    for (const auto& [name, make] : kinds) {
        // A fresh node starts at x = 0 and has no other actions, so both the tick count and the
        // distance belong to this kind alone.
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(Sequence::create({make(), MoveBy::create(0.25, {100, 0})}));
        // Without the hand-over the move would start with the fourth tick and need three ticks of
        // 0.1 s for its 0.25 s, which ends on the sixth.
        EXPECT_EQ(ticksUntilIdle(*n, 0.1), 5) << name;
        EXPECT_FLOAT_EQ(n->getPositionX(), 100) << name;
    }
}

// --- repeats ---

TEST_F(ActionsTest, RepeatRunsItsBodyTheGivenNumberOfTimes) {
    int calls = 0;
    node->setPosition(0, 0);
    // Three passes of 0.1 s make 18 ticks, as the call adds no time. Each pass moves on from where
    // the last one ended, so x adds up to 30.
    node->runAction(Repeat::create(Sequence::create({MoveBy::create(0.1, {10, 0}), CallFunc::create([&] { ++calls; })}), 3));
    EXPECT_EQ(ticksUntilIdle(*node), 18);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingUntilStopped) {
    node->setPosition(0, 0);
    node->runAction(RepeatForever::create(MoveBy::create(0.25, {10, 0})));
    // 1 s holds four passes of 0.25 s, each moving x by 10. The 600 ticks after it hold forty
    // more, for 440 in all.
    tick(60);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    tick(600);
    // The tolerance is wider than before because small errors may add up over 44 passes.
    EXPECT_NEAR(node->getPositionX(), 440, 1e-2);
    node->stopAllActions();
    tick(30);
    EXPECT_NEAR(node->getPositionX(), 440, 1e-2);
}

TEST_F(ActionsTest, RepeatForeverOfAnInstantBodyRunsOncePerTick) {
    int calls = 0;
    // An instant body uses up no time, so repeating it until the time of a tick is spent would
    // never end. One pass per tick is the rule that lets this return.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    tick(10);
    EXPECT_EQ(calls, 10);
}

// --- run, stop, tags ---

TEST_F(ActionsTest, StopActionByTagAndByPointer) {
    auto move = MoveBy::create(1, {60, 0});
    auto fade = FadeTo::create(1, 0);
    fade->setTag(7);
    node->runAction(move);
    node->runAction(fade);
    EXPECT_EQ(node->getActionByTag(7), fade.get());
    // Both actions last 60 ticks. The fade is stopped after 30 and the move after 40, so values
    // that stay put afterwards come from the stop and not from a finished action.
    tick(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    const auto opacity = node->getOpacity();
    tick(10);
    EXPECT_EQ(node->getOpacity(), opacity);
    node->stopAction(move);
    const float x = node->getPositionX();
    tick(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, AStoppedActionCanBeRunAgain) {
    auto move = MoveBy::create(0.1, {10, 0});
    node->setPosition(0, 0);
    node->runAction(move);
    tick(2);
    node->stopAction(move);
    node->runAction(move);
    EXPECT_EQ(ticksUntilIdle(*node), 6);
    // The first run is stopped after 2 of its 6 ticks, at 10 * 2 / 6. The second run then goes the
    // full 10 from there, because a restart takes the current position as its start and forgets
    // the old progress.
    EXPECT_NEAR(node->getPositionX(), 10 + 10.0f * 2 / 6, 1e-3);

    auto seq = Sequence::create({DelayTime::create(0.05), MoveBy::create(0.05, {0, 5})});
    node->runAction(seq);
    // One tick into the 0.05 s delay. If the sequence kept that progress, the rerun would need 5
    // ticks rather than 6.
    tick();
    node->stopAllActions();
    node->runAction(seq);
    EXPECT_EQ(ticksUntilIdle(*node), 6);
    EXPECT_FLOAT_EQ(node->getPositionY(), 5);
}

TEST_F(ActionsTest, RunningARunningActionRestartsIt) {
    auto move = MoveBy::create(0.1, {10, 0});
    node->setPosition(0, 0);
    node->runAction(move);
    // The same action must not be listed twice: two entries would step it twice per tick.
    node->runAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(ticksUntilIdle(*node), 6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionsTest, ASequenceMayRunItselfAgainFromItsLastStep) {
    int passes = 0;
    // The call-back is built before `seq` exists, so it reaches the sequence through this pointer,
    // which is filled in before the first run.
    Action* self = nullptr;
    auto seq = Sequence::create({MoveBy::create(0.1, {10, 0}), CallFunc::create([&] {
                                     // Passes one and two start the sequence again and the third
                                     // lets it end: 3 * 6 ticks, and x = 30. The new run begins
                                     // while the old one is still in its last step, so ending the
                                     // old one must not take the new one off the node.
                                     if (++passes < 3) node->runAction(self);
                                 })});
    self = seq.get();
    node->setPosition(0, 0);
    node->runAction(seq);
    EXPECT_EQ(ticksUntilIdle(*node), 18);
    EXPECT_EQ(passes, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionsTest, NullStepsAreLeftOut) {
    // The null entries add no time. Both actions last 0.2 s, so the node is idle after 12 ticks.
    node->runAction(Sequence::create({MoveBy::create(0.1, {10, 0}), nullptr, MoveBy::create(0.1, {10, 0})}));
    node->runAction(Spawn::create({nullptr, FadeTo::create(0.2, 0)}));
    EXPECT_EQ(ticksUntilIdle(*node), 12);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
    EXPECT_EQ(node->getOpacity(), 0);
}

// --- paused off the tree ---

TEST_F(ActionsTest, ActionsOfANodeOffTheTreeWaitUntilItIsAdded) {
    auto loose = Node::create();
    loose->runAction(MoveTo::create(0.5, {50, 0}));
    // Twice the length of the move, and none of it may count while the node is off the tree.
    tick(60);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    scene->addChild(loose);
    // Added to the scene, the move still needs its full 30 ticks, so it has to be running after
    // 29.
    tick(29);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);
    tick();
    EXPECT_EQ(loose->getPosition(), Vec2(50, 0));
}

TEST_F(ActionsTest, RemovalWithoutCleanupPausesAndReAddResumes) {
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(0.5, {30, 0}));
    tick(10);
    // Passing false keeps the actions and only holds them. 10 of 30 ticks are done by now, which
    // leaves the 20 counted after the node is added again.
    node->removeFromParentAndCleanup(false);
    const Vec2 paused = node->getPosition();
    tick(100);
    EXPECT_EQ(node->getPosition(), paused);
    scene->addChild(node);
    EXPECT_EQ(ticksUntilIdle(*node), 20);
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
}

TEST_F(ActionsTest, APausedAncestorHoldsTheSubtreesActionsWhereTheyWere) {
    auto child = Node::create();
    node->addChild(child);
    child->setPosition(0, 0);
    child->runAction(MoveTo::create(0.5, {30, 0}));
    tick(10);
    // Only the parent is paused. The child's move must stop at a third of its way, x = 10, and
    // keep its remaining 20 ticks for after the resume.
    node->pause();
    tick(100);
    EXPECT_EQ(child->getPosition(), Vec2(10, 0));
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    node->resume();
    EXPECT_EQ(ticksUntilIdle(*child), 20);
    EXPECT_EQ(child->getPosition(), Vec2(30, 0));
}

TEST_F(ActionsTest, RemovalWithCleanupStopsTheSubtreesActions) {
    auto child = Node::create();
    node->addChild(child);
    node->runAction(MoveBy::create(1, {10, 0}));
    child->runAction(MoveBy::create(1, {10, 0}));
    // Called without a flag, removal cleans up, so the actions of the node and of its child are
    // dropped and not held as in the test without cleanup.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    // Putting the node back must not revive the dropped moves, hence both positions are still zero
    // after their full 60 ticks.
    scene->addChild(node);
    tick(60);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(child->getPosition(), Vec2(0, 0));
}

// --- call-backs that change the tree or the actions ---

TEST_F(ActionsTest, CallBackRemovingItsOwnNode) {
    // The tree holds the only reference: removal lets go of the node mid-step.
    Node* raw = nullptr;
    {
        auto doomed = Node::create();
        raw = doomed.get();
        scene->addChild(doomed);
    }
    int after = 0;
    // Once the first call has run, `raw` may point to a destroyed node, so nothing below reads it.
    // The second call touches just the counter, which has to stay 0 because the removal ends the
    // sequence.
    raw->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([raw] { raw->removeFromParent(); }),
                                     CallFunc::create([&] { ++after; })}));
    tick(6);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // just the fixture's node
    tick(10);
    EXPECT_EQ(after, 0);
    // The manager must forget the node as well, or it would go on stepping a target that no longer
    // exists.
    EXPECT_EQ(Director::getInstance()->getActionManager().targetCount(), 0u);
}

TEST_F(ActionsTest, CallBackRemovingASibling) {
    // Siblings stepped before and after the one that removes them.
    auto before = Node::create();
    auto remover = Node::create();
    auto after = Node::create();
    auto bystander = Node::create();
    scene->addChild(before);
    scene->addChild(remover);
    scene->addChild(after);
    scene->addChild(bystander);
    // Actions are stepped in the order the nodes first ran one.
    before->runAction(MoveBy::create(1, {60, 0}));
    remover->runAction(Sequence::create({DelayTime::create(0.5), CallFunc::create([&] {
                                             // The local references keep both siblings alive after
                                             // removal, so their positions can still be read
                                             // below.
                                             before->removeFromParent();
                                             after->removeFromParent();
                                         })}));
    after->runAction(MoveBy::create(1, {60, 0}));
    bystander->runAction(MoveBy::create(1, {60, 0}));
    tick(30);
    const float beforeX = before->getPositionX();
    const float afterX = after->getPositionX();
    EXPECT_NEAR(beforeX, 30, 1e-3);
    EXPECT_NEAR(afterX, 29, 1e-3);  // removed before its step on tick 30
    tick(30);
    EXPECT_FLOAT_EQ(before->getPositionX(), beforeX);
    EXPECT_FLOAT_EQ(after->getPositionX(), afterX);
    EXPECT_EQ(before->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(after->getNumberOfRunningActions(), 0u);
    // Shows that taking nodes out in the middle of a frame neither skips nor repeats the one
    // stepped after them.
    EXPECT_FLOAT_EQ(bystander->getPositionX(), 60);
}

TEST_F(ActionsTest, CallBackStoppingAllActionsOfItsNode) {
    // Counts both the step behind the stop and the endless call, so either of them running on in
    // later ticks would show.
    int later = 0;
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(Sequence::create({DelayTime::create(0.25), CallFunc::create([&] { node->stopAllActions(); }),
                                      CallFunc::create([&] { ++later; })}));
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++later; })));
    // 0.25 s, the tick on which the second of three actions stops them all, itself included.
    tick(15);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    const float x = node->getPositionX();
    const int calls = later;
    tick(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    EXPECT_EQ(later, calls);
}

TEST_F(ActionsTest, CallBackStoppingAllThenRunningANewAction) {
    node->setPosition(0, 0);
    node->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] {
                                          // This also stops the sequence that is running the
                                          // call-back, so its last step, the move by 100, must
                                          // never start.
                                          node->stopAllActions();
                                          node->runAction(MoveBy::create(0.1, {10, 0}));
                                      }),
                                      MoveBy::create(1, {100, 0})}));
    tick(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The new move gets no time from the tick in which it was started, so it takes 6 whole ticks.
    // x = 10 shows that the old sequence added nothing.
    EXPECT_EQ(ticksUntilIdle(*node), 6);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
}

TEST_F(ActionsTest, CallBackRemovingAllChildrenOfTheScene) {
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 5; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
        nodes.back()->runAction(MoveBy::create(1, {60, 0}));
    }
    // Runs on the middle one of five nodes, so some have been stepped in this frame and others
    // have not when they are all taken out.
    nodes[2]->runAction(CallFunc::create([&] { scene->removeAllChildren(); }));
    // Half the length of the moves, so an empty list afterwards is due to the removal and not to
    // moves that ended by themselves.
    tick(30);
    for (const auto& n : nodes) {
        EXPECT_FALSE(n->isRunning());
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

}  // namespace

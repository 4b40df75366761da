// Scheduled callbacks on the manual clock: interval, delay and repeat count, changes
// made from inside a callback, and pausing while the node is off the tree.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/ManualClock.h"
#include "engine/core/Director.h"
#include "tests/support/SceneFixture.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

// Counts frames alongside the manual clock, so a test can say exactly on which frame a callback
// has to run.
class SchedulerTest : public SceneFixture {
protected:
    // Steps the clock one frame at a time and raises the counter first, so a callback running
    // inside the step already sees its own frame's number, starting at 1. One call for several
    // frames would leave the counter stale for the callbacks in between.
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            testclock::tickFrames(1);
        }
    }
    // A callback that writes down the frame it runs on.
    std::function<void(float)> recorder(std::vector<int>& calls) {
        // The list is held by reference, so it must outlive the ticks that may run the callback.
        return [this, &calls](float) { calls.push_back(frame); };
    }
    int frame = 0;
};

struct TimerCase {
    const char* name;
    float interval;
    // Counts the calls after the first one: 2 gives three calls and 0 gives a single one.
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> calls;  // the frames the callback runs on
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

// A frame lasts 1/60 s, so 0.1 s is 6 frames. An interval of 0.025 s is 1.5 frames: calls fall due
// at 1.5, 3, 4.5 and 6 and run on frames 2, 3, 5 and 6, which shows that the time left over is
// carried on and the timer doesn't drift. A delay replaces the first interval and is not added to
// it: 0.5 s puts the first call on frame 30, and 0.25 s more puts the second on frame 45.
const TimerCase kTimerCases[] = {
    {"EveryFrame", 0, Node::kRepeatForever, 0, 5, {1, 2, 3, 4, 5}},
    {"EveryTenthOfASecond", 0.1f, Node::kRepeatForever, 0, 20, {6, 12, 18}},
    {"IntervalShorterThanTwoFrames", 0.025f, Node::kRepeatForever, 0, 9, {2, 3, 5, 6, 8, 9}},
    {"RepeatTwiceMore", 0.1f, 2, 0, 40, {6, 12, 18}},
    {"DelayThenInterval", 0.25f, 1, 0.5f, 60, {30, 45}},
    {"DelayedEveryFrame", 0, 3, 0.1f, 20, {6, 7, 8, 9}},
    {"OnceAfterDelay", 0, 0, 0.2f, 30, {12}},
    {"OnceRightAway", 0, 0, 0, 10, {1}},
};

class Timers : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(Timers, CallbackRunsOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    std::vector<int> calls;
    node->schedule(recorder(calls), c.interval, c.repeat, c.delay, "t");
    tick(c.frames);
    EXPECT_EQ(calls, c.calls);
    // Each row with a finite count ticks past its last call, so by now its timer must have dropped
    // its key, while an endless one still holds it.
    EXPECT_EQ(node->isScheduled("t"), c.repeat == Node::kRepeatForever);
}

INSTANTIATE_TEST_SUITE_P(Table, Timers, ::testing::ValuesIn(kTimerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, ScheduleOnceHelperAndTheFrameTime) {
    std::vector<float> dts;
    // At 0.05 s the call is due on frame 3; the remaining ticks would show a second call if the
    // timer stayed.
    node->scheduleOnce([&](float dt) { dts.push_back(dt); }, 0.05f, "once");
    EXPECT_TRUE(node->isScheduled("once"));
    tick(10);
    ASSERT_EQ(dts.size(), 1u);
    EXPECT_GT(dts[0], 0);
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(SchedulerTest, UnscheduleFromInsideTheCallback) {
    int calls = 0;
    node->schedule(
        [&](float) {
            // The third call takes its own timer away while it is running, and the seven frames
            // that follow must add nothing.
            if (++calls == 3) node->unschedule("self");
        },
        0, "self");
    tick(10);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(node->isScheduled("self"));
}

// Timers run in the order they were scheduled: "a", "b", "c". On frame 1 "a" runs once before "b"
// removes it, and "c" is removed before its turn comes. On the later frames "b" unschedules keys
// that are already gone, which must do no harm.
TEST_F(SchedulerTest, UnscheduleAnotherFromInsideACallback) {
    auto other = Node::create();
    scene->addChild(other);
    int killed = 0;
    int killer = 0;
    node->schedule([&](float) { ++killed; }, 0, "a");  // runs before the killer
    other->schedule(
        [&](float) {
            ++killer;
            node->unschedule("a");
            other->unschedule("c");
        },
        0, "b");
    other->schedule([&](float) { ADD_FAILURE() << "unscheduled earlier in the frame"; }, 0, "c");
    tick(5);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(killer, 5);
}

TEST_F(SchedulerTest, ACallbackMayScheduleItsOwnKeyAgain) {
    // A one-shot that re-arms itself under its own key, holding captured state the
    // replacement must not destroy while it runs.
    std::vector<int> calls;
    auto name = std::make_shared<std::string>("bell");
    // The function captures itself by reference, so this local must stay alive until the ticks are
    // over. The string is captured by value, which gives each copy of the callback its own share
    // of it.
    std::function<void(float)> ring = [&, name](float) {
        calls.push_back(frame);
        EXPECT_EQ(*name, "bell");
        // The new wait counts from the frame that arms it, giving 6, 12 and 18. The third call
        // does not arm another, so the key is free at the end.
        if (calls.size() < 3) node->scheduleOnce(ring, 0.1f, "ring");
    };
    node->scheduleOnce(ring, 0.1f, "ring");
    tick(40);
    EXPECT_EQ(calls, (std::vector<int>{6, 12, 18}));
    EXPECT_FALSE(node->isScheduled("ring"));
}

// The replacement takes over on the following frame: frame 1 logs "old", frames 2 and 3 log "new".
// Running it in the same frame would give a fourth entry.
TEST_F(SchedulerTest, ARepeatingCallbackMayReplaceItself) {
    std::vector<std::string> log;
    node->schedule(
        [&](float) {
            log.push_back("old");
            node->schedule([&](float) { log.push_back("new"); }, 0, "k");
        },
        0, "k");
    tick(3);
    EXPECT_EQ(log, (std::vector<std::string>{"old", "new", "new"}));
}

TEST_F(SchedulerTest, SchedulingTheSameKeyAgainKeepsOneTimer) {
    int a = 0, b = 0;
    node->schedule([&](float) { ++a; }, 0, "k");
    node->schedule([&](float) { ++b; }, 0, "k");
    // The count catches a first timer that is silenced but still kept in the list.
    EXPECT_EQ(Director::getInstance()->getScheduler().timerCount(), 1u);
    tick(3);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 3);
}

// The clearing callback was scheduled first, so "later" is still waiting for its turn on frame 1
// when the list is emptied under the running loop. It must not get that turn.
TEST_F(SchedulerTest, ClearingFromInsideACallbackStopsTheRestOfTheFrame) {
    int later = 0;
    node->schedule([](float) { Director::getInstance()->getScheduler().clear(); }, 0, "clear");
    node->schedule([&](float) { ++later; }, 0, "later");
    tick(3);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(Director::getInstance()->getScheduler().timerCount(), 0u);
}

TEST_F(SchedulerTest, KeysArePerNode) {
    auto other = Node::create();
    scene->addChild(other);
    int mine = 0, theirs = 0;
    node->schedule([&](float) { ++mine; }, 0, "k");
    other->schedule([&](float) { ++theirs; }, 0, "k");
    // The same key on the other node has to survive this, so a timer is identified by node and key
    // together.
    node->unschedule("k");
    tick(2);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 2);
}

TEST_F(SchedulerTest, PausedOffTheTreeAndResumedOnReAdd) {
    std::vector<int> calls;
    node->schedule(recorder(calls), 0.1f, "t");
    tick(3);
    // Passing false keeps the timer, which stands still while the node is away. Three of its six
    // frames are used up; the node comes back after frame 63, so the next call is on frame 66 and
    // the one after it on 72.
    node->removeFromParentAndCleanup(false);
    tick(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(node->isScheduled("t"));
    scene->addChild(node);
    tick(12);
    // Three frames were already counted before the pause.
    EXPECT_EQ(calls, (std::vector<int>{66, 72}));
}

// A dialog holds the screen below it: the countdown of a node deep in a paused subtree,
// and of one added there while paused, goes on from where it stopped.
TEST_F(SchedulerTest, APausedAncestorHoldsTheSubtreesCallbacksWhereTheyWere) {
    auto child = Node::create();
    node->addChild(child);
    std::vector<int> calls;
    std::vector<int> late;
    child->schedule(recorder(calls), 0.1f, "t");
    tick(3);
    // Pausing the node holds its child's timer after 3 of 6 frames, and also a timer scheduled
    // further down during the pause. After resuming at frame 63 the child needs three more frames,
    // hence 66, while the new per-frame timer starts at 64.
    node->pause();
    auto added = Node::create();
    child->addChild(added);
    added->schedule(recorder(late), 0, "t");
    tick(60);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(late.empty());
    EXPECT_TRUE(added->isPausedInTree());
    node->resume();
    tick(3);
    EXPECT_EQ(calls, (std::vector<int>{66}));
    EXPECT_EQ(late, (std::vector<int>{64, 65, 66}));
}

TEST_F(SchedulerTest, ANodeNeverAddedWaits) {
    auto loose = Node::create();
    int calls = 0;
    // Scheduling on a node outside the tree is accepted and the timer waits; the ten frames spent
    // loose are not made up for afterwards.
    loose->schedule([&](float) { ++calls; }, 0, "t");
    tick(10);
    EXPECT_EQ(calls, 0);
    scene->addChild(loose);
    tick(2);
    EXPECT_EQ(calls, 2);
}

TEST_F(SchedulerTest, RemovalWithCleanupUnschedules) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0, "t");
    // Unlike the removal that passes false, this one drops the timers, so putting the node back
    // does not bring the callback back.
    node->removeFromParent();
    scene->addChild(node);
    tick(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(SchedulerTest, ACallbackMayRemoveItsOwnNode) {
    Node* raw = nullptr;
    {
        // The block gives up the test's own reference, leaving the node to its parent. Removing it
        // from inside the callback may then destroy it, so the callback must not touch it after
        // that, and the scheduler must cope with a timer whose node goes away in the middle of a
        // call.
        auto doomed = Node::create();
        raw = doomed.get();
        scene->addChild(doomed);
    }
    int calls = 0;
    raw->schedule(
        [&calls, raw](float) {
            ++calls;
            raw->removeFromParent();
        },
        0, "t");
    tick(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Director::getInstance()->getScheduler().timerCount(), 0u);
}

class Ticker : public Node {
public:
    void update(float dt) override {
        ++updates;
        total += dt;
    }
    int updates = 0;
    float total = 0;
};

TEST_F(SchedulerTest, PerFrameUpdate) {
    auto t = makeRef<Ticker>();
    scene->addChild(t);
    t->scheduleUpdate();
    tick(30);
    EXPECT_EQ(t->updates, 30);
    // Thirty frames of 1/60 s add up to half a second; the tolerance allows for float rounding in
    // the sum.
    EXPECT_NEAR(t->total, 0.5f, 1e-4);
    t->unscheduleUpdate();
    tick(5);
    EXPECT_EQ(t->updates, 30);
}

}  // namespace

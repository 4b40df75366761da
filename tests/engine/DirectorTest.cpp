// The director: what one tick does and in which order, the running scene, the window
// size, the frame loop switches, purge hooks and the seedable random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/NullRenderer.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "tests/support/EngineState.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// One director serves all the tests in the process, so whatever a test sets on it stays until
// something takes it back.
Director* director() { return Director::getInstance(); }

// Marks where a frame starts and ends in the same list that the nodes and callbacks write to,
// which lets a test compare the order across them. It does not own the list, which must outlive
// it.
class LoggingRenderer : public NullRenderer {
public:
    explicit LoggingRenderer(Lines* log) : log_(log) {}
    void beginFrame() override { log_->push_back("begin frame"); }
    void endFrame() override { log_->push_back("end frame"); }

private:
    Lines* log_;
};

// Logs its draw call and paints nothing, so a "draw" line shows that the scene was walked.
class DrawnNode : public Node {
public:
    explicit DrawnNode(Lines* log) : log_(log) {}
    void draw(Renderer&, const AffineTransform&, std::uint8_t) override { log_->push_back("draw"); }

private:
    Lines* log_;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both the fixture and the director hold the scene, so a test that needs the director to
        // be the sole holder has to reset this one.
        scene = Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override {
        // The tests' renderers are locals that are gone by now, so the director must let go of the
        // pointer before anything else can draw.
        director()->setRenderer(nullptr);
        resetEngineState();
    }
    RefPtr<Scene> scene;
    Lines log;
};

// One tick with one callback in each stage. A change of the order inside tick shows up here as a
// different list.
TEST_F(DirectorTest, ATickRunsInputSchedulerActionsRepliesThenDraws) {
    LoggingRenderer renderer(&log);
    director()->setRenderer(&renderer);
    auto node = makeRef<DrawnNode>(&log);
    scene->addChild(node);

    auto listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("input");
        return true;
    };
    director()->getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);
    // Registered in the reverse of the order they must run in.
    const Director::HookId pump = director()->addReplyPump([&] { log.push_back("replies"); });
    node->runAction(RepeatForever::create(CallFunc::create([&] { log.push_back("actions"); })));
    // An interval of 0 runs the callback on each tick, so one tick gives one "scheduler" line.
    node->schedule([&](float) { log.push_back("scheduler"); }, 0, "s");

    director()->queueInput(InputEvent{});
    director()->tick(1.0 / 60);
    EXPECT_EQ(log, (Lines{"input", "scheduler", "actions", "replies", "begin frame", "draw", "end frame"}));
    // The listener and the pump have no node to go away with, and both write to this test's log,
    // so they are taken off by hand.
    director()->getEventDispatcher().removeAllEventListeners();
    director()->removeReplyPump(pump);
}

// Works because timers run before actions within a tick. The move covers 10 in 1/6 of a second, so
// a tick of 1/60 is a tenth of it and x becomes 1. If actions ran first, x would still be 0.
TEST_F(DirectorTest, AnActionStartedByATimerMovesInTheSameTick) {
    auto node = Node::create();
    scene->addChild(node);
    node->scheduleOnce([&](float) { node->runAction(MoveBy::create(1.0 / 6, {10, 0})); }, 0, "start");
    director()->tick(1.0 / 60);
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4);
}

TEST_F(DirectorTest, WithoutARendererATickDrawsNothing) {
    auto node = makeRef<DrawnNode>(&log);
    scene->addChild(node);
    director()->tick(1.0 / 60);
    EXPECT_TRUE(log.empty());
    // An explicit draw with a renderer set walks the scene.
    LoggingRenderer renderer(&log);
    director()->setRenderer(&renderer);
    director()->drawScene();
    EXPECT_EQ(log, (Lines{"begin frame", "draw", "end frame"}));
}

// Counts the frames begun over 8 ticks: every tick gives 8, every fourth gives 2, and 0 gives
// none.
TEST_F(DirectorTest, FramesDrawEveryNthTimeOrOnlyWhenAskedAndResetDrawsEveryFrameAgain) {
    LoggingRenderer renderer(&log);
    director()->setRenderer(&renderer);
    auto countFrames = [&](unsigned every, int ticks) {
        log.clear();
        director()->setDrawEvery(every);
        for (int i = 0; i < ticks; ++i) director()->tick(1.0 / 60);
        return std::count(log.begin(), log.end(), "begin frame");
    };
    EXPECT_EQ(countFrames(1, 8), 8);
    EXPECT_EQ(countFrames(4, 8), 2);
    EXPECT_EQ(countFrames(0, 8), 0) << "0: frames never draw by themselves";
    director()->drawScene();
    EXPECT_EQ(std::count(log.begin(), log.end(), "begin frame"), 1) << "an explicit draw still draws";

    // The setting lives in the shared director and is still 0 at this point, so the reset has to
    // bring it back to 1.
    director()->reset();
    EXPECT_EQ(director()->getDrawEvery(), 1u) << "a reset must not leave the next test drawing nothing";
}

// Differences are compared, not totals, so the test does not depend on what the clock and the
// counter held before.
TEST_F(DirectorTest, ClockAndFrameCount) {
    const double start = director()->getTotalTime();
    const auto frames = director()->getFrameCount();
    for (int i = 0; i < 60; ++i) director()->tick(1.0 / 60);
    EXPECT_NEAR(director()->getTotalTime() - start, 1.0, 1e-9);
    EXPECT_EQ(director()->getFrameCount() - frames, 60u);
    director()->tick(-1);  // a clock that steps back counts as no time
    EXPECT_NEAR(director()->getTotalTime() - start, 1.0, 1e-9);
}

// Entering and leaving reach the children too: a node runs only while the scene above it is the
// running one.
TEST_F(DirectorTest, ReplacingTheSceneExitsTheOldAndEntersTheNew) {
    auto oldChild = Node::create();
    scene->addChild(oldChild);
    auto next = Scene::create();
    auto newChild = Node::create();
    next->addChild(newChild);
    EXPECT_FALSE(newChild->isRunning());

    director()->runWithScene(next);
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_FALSE(oldChild->isRunning());
    EXPECT_TRUE(next->isRunning());
    EXPECT_TRUE(newChild->isRunning());

    // If the same scene were left and entered again, its nodes would be stopped and restarted for
    // nothing.
    director()->runWithScene(next);  // the same scene again changes nothing
    EXPECT_TRUE(newChild->isRunning());
    director()->runWithScene(nullptr);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(newChild->isRunning());
    director()->tick(1.0 / 60);  // no scene: still a safe frame
}

// The first step of the sequence replaces the scene that its own node belongs to. The second step
// must still run, so after is 1, and the node has stopped running by the end of the tick.
TEST_F(DirectorTest, ASceneSwitchFromInsideAnActionIsSafe) {
    auto next = Scene::create();
    auto mover = Node::create();
    scene->addChild(mover);
    int after = 0;
    mover->runAction(Sequence::create({CallFunc::create([&] { director()->runWithScene(next); }),
                                       CallFunc::create([&] { ++after; })}));
    // Without this the fixture would keep the old scene alive, and the switch would never release
    // it in the middle of the action.
    scene.reset();  // the director holds the only reference to the old scene
    director()->tick(1.0 / 60);
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_EQ(after, 1);  // the rest of the step still runs this frame
    EXPECT_FALSE(mover->isRunning());
}

// The first value is the default that a test starts from, so it also notices a size left behind by
// an earlier test.
TEST_F(DirectorTest, WindowSizeAndFrameInterval) {
    EXPECT_EQ(director()->getWinSize(), Size(1024, 680));
    director()->setWinSize({800, 600});
    EXPECT_EQ(director()->getWinSize(), Size(800, 600));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    director()->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
}

TEST_F(DirectorTest, FrameLoopSwitchesAndQuit) {
    EXPECT_TRUE(director()->isAnimating());
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    director()->startAnimation();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_FALSE(director()->isQuitRequested());
    // A call to end only raises the request, which the caller of the frame loop reads. The
    // director can still be used afterwards.
    director()->end();
    EXPECT_TRUE(director()->isQuitRequested());
}

// Hooks stay registered after a purge, so two purges give the pair twice, in the order the hooks
// were added.
TEST_F(DirectorTest, PurgeRunsEveryHookInOrder) {
    const auto textures = director()->addPurgeHook([&] { log.push_back("textures"); });
    const auto sounds = director()->addPurgeHook([&] { log.push_back("sounds"); });
    EXPECT_TRUE(log.empty());
    director()->purgeCachedData();
    director()->purgeCachedData();
    EXPECT_EQ(log, (Lines{"textures", "sounds", "textures", "sounds"}));
    director()->removePurgeHook(textures);
    director()->removePurgeHook(sounds);
}

// Counts are compared with those at the start, because other code may have hooks or pumps of its
// own on the shared director.
TEST_F(DirectorTest, HooksAndPumpsAreRemovedByTheirIdEvenWhileTheyRun) {
    const std::size_t hooksBefore = director()->purgeHookCount();
    const std::size_t pumpsBefore = director()->replyPumpCount();
    // Declared ahead and captured by reference, since the first hook is written before the second
    // has an id. The id is filled in before any purge reads it.
    Director::HookId second = 0;
    const auto first = director()->addPurgeHook([&] {
        log.push_back("first");
        director()->removePurgeHook(second);  // the list being run is a copy: second still runs this time
    });
    second = director()->addPurgeHook([&] { log.push_back("second"); });
    director()->purgeCachedData();
    director()->purgeCachedData();
    // The first purge runs both hooks from its copy, although the first removes the second. The
    // next purge finds only the first, hence three lines.
    EXPECT_EQ(log, (Lines{"first", "second", "first"}));
    director()->removePurgeHook(first);
    director()->removePurgeHook(first);  // twice is harmless
    EXPECT_EQ(director()->purgeHookCount(), hooksBefore);

    // The pump needs its own id to remove itself, so the variable exists before the call that
    // fills it.
    Director::HookId pump = 0;
    pump = director()->addReplyPump([&] {
        log.push_back("pump");
        director()->removeReplyPump(pump);  // a pump that runs once
    });
    director()->tick(1.0 / 60);
    director()->tick(1.0 / 60);
    EXPECT_EQ(std::count(log.begin(), log.end(), "pump"), 1);
    EXPECT_EQ(director()->replyPumpCount(), pumpsBefore);
}

TEST(RandomSource, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 100; ++i) {
        sa.push_back(a.next());
        sb.push_back(b.next());
        sc.push_back(c.next());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    for (int v : sa) EXPECT_GE(v, 0);
    // Seeding again restarts the sequence from its first number, even after 100 draws.
    a.seed(7);
    EXPECT_EQ(a.next(), sa[0]);
}

// This holds only if nothing has drawn from the director's source since it last started from seed
// one. It compares the first number with a new Random(1), then seeds again and expects that number
// once more.
TEST(RandomSource, TheDirectorsSourceStartsFromSeedOneAndReseeds) {
    Random fresh(1);
    Random& r = director()->getRandom();
    const int first = r.next();
    EXPECT_EQ(first, fresh.next());
    r.seed(1);
    EXPECT_EQ(r.next(), first);
}

}  // namespace

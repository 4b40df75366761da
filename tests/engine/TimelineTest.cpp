/*
 * Plays a small layout document on the manual clock and compares the nodes' poses with values
 * worked out by hand. The fixture parses the document, puts its root into a running scene and
 * keeps both, so tests can start a timeline action on the root, step whole frames and look nodes
 * up by path. Some tests skip the playing and sample a track or apply a single frame directly.
 * Sixty frames make one second, so frame numbers in the document match clock ticks one to one. The
 * engine's state is reset after each test, since the director is shared.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ManualClock.h"
#include "tests/support/EngineState.h"
#include "engine/actions/Actions.h"
#include "engine/layout/TimelineAction.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Layer.h"

using namespace engine;

namespace {

// A 60-frame play: "box" moves eased then linear, turns, fades; "flag" blinks; "late"
// scales only from frame 20 on.
const char* const kDoc = R"({"root": {"name": "root", "children": [
    {"name": "box", "position": [10, 20], "children": [{"name": "inner"}]},
    {"name": "flag", "visible": false},
    {"name": "late", "scale": 2}
  ]},
  "timeline": {"duration": 60, "tracks": [
    {"node": "box", "property": "position", "keys": [
        {"frame": 0, "value": [0, 0], "ease": "easeInOut"},
        {"frame": 20, "value": [100, 200]},
        {"frame": 40, "value": [200, 0]}]},
    {"node": "box", "property": "rotation", "keys": [{"frame": 0, "value": 0}, {"frame": 60, "value": 360}]},
    {"node": "box/inner", "property": "opacity", "keys": [{"frame": 0, "value": 240}, {"frame": 60, "value": 0}]},
    {"node": "flag", "property": "visible", "keys": [
        {"frame": 10, "value": true}, {"frame": 30, "value": false}, {"frame": 50, "value": true}]},
    {"node": "late", "property": "scale", "keys": [{"frame": 20, "value": 1}, {"frame": 40, "value": [3, 5]}]}
  ]}})";

LayoutDocument loadDoc() {
    std::string error;
    auto doc = LayoutReader::parse(kDoc, "timeline.csb", &error);
    EXPECT_TRUE(doc) << error;
    // If parsing fails, an empty document is returned, so the checks in the set-up stop the test
    // before anything follows a null root.
    return doc ? *doc : LayoutDocument{};
}

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = loadDoc();
        ASSERT_TRUE(doc.root);
        ASSERT_TRUE(doc.timeline);
        scene = Scene::create();
        scene->addChild(doc.root);
        // The scene has to be running for actions to advance, so this comes after the root has
        // been added.
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { resetEngineState(); }

    static void ticks(int n) {
        testclock::tickFrames(n);
    }
    // Paths start below the root: "box/inner" is the child of "box", and the root's own name is
    // left out.
    Node* node(const char* path) { return findNodeByPath(doc.root, path); }

    LayoutDocument doc;
    RefPtr<Scene> scene;
};

// The pose after N frames of play.
struct FrameCase {
    int frame;
    Vec2 boxPosition;
    float boxRotation;
    int innerOpacity;
    bool flagVisible;
    float lateScaleX, lateScaleY;
};
// Rotation gains 6 degrees a frame and opacity loses 4. At frame 15 the eased move is three
// quarters through in time: 1 - 2 * 0.25 * 0.25 = 0.875, so x is 87.5 and y is 175. At frame 30
// the scale is halfway from 1 to (3, 5), which gives (2, 3).
const FrameCase kFrames[] = {
    // easeInOut from 0 to 20: a quarter of the way in time is an eighth of the way.
    {0, {0, 0}, 0, 240, false, 2, 2},
    {5, {12.5f, 25}, 30, 220, false, 2, 2},
    {10, {50, 100}, 60, 200, true, 2, 2},
    {15, {87.5f, 175}, 90, 180, true, 2, 2},
    {20, {100, 200}, 120, 160, true, 1, 1},
    {30, {150, 100}, 180, 120, false, 2, 3},  // linear from 20 to 40
    {40, {200, 0}, 240, 80, false, 3, 5},
    {50, {200, 0}, 300, 40, true, 3, 5},  // after the last key: held
};

TEST_F(TimelineTest, PoseAtFrameN) {
    doc.root->runAction(TimelineAction::create(*doc.timeline, false));
    int at = 0;
    for (const FrameCase& c : kFrames) {
        // Ticks just the difference from the row before, so the rows must be in rising order. The
        // first row ticks nothing, which means starting the action must already set the pose of
        // frame 0: the box leaves (10, 20) for (0, 0).
        ticks(c.frame - at);
        at = c.frame;
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_NEAR(node("box")->getPositionX(), c.boxPosition.x, 1e-3);
        EXPECT_NEAR(node("box")->getPositionY(), c.boxPosition.y, 1e-3);
        EXPECT_NEAR(node("box")->getRotation(), c.boxRotation, 1e-3);
        EXPECT_EQ(node("box/inner")->getOpacity(), c.innerOpacity);
        EXPECT_EQ(node("flag")->isVisible(), c.flagVisible);
        EXPECT_NEAR(node("late")->getScaleX(), c.lateScaleX, 1e-4);
        EXPECT_NEAR(node("late")->getScaleY(), c.lateScaleY, 1e-4);
    }
}

TEST_F(TimelineTest, SampleBetweenKeysAndOutsideThem) {
    // Tracks keep the order of the document, so index 4 is the scale of "late" and index 3 the
    // visibility of "flag". Reordering the document would break these lookups.
    const TimelineTrack& late = doc.timeline->tracks[4];
    // Before its first key a track gives no value at all, which is different from giving the first
    // key's value, and the node keeps its own scale.
    EXPECT_FALSE(late.sample(0));
    EXPECT_FALSE(late.sample(19.99));
    EXPECT_NEAR(late.sample(30)->vec.y, 3, 1e-5);
    // Past the last key the value is held, however far the frame is.
    EXPECT_NEAR(late.sample(1000)->vec.y, 5, 1e-5);
    const TimelineTrack& flag = doc.timeline->tracks[3];
    EXPECT_TRUE(flag.sample(29.9)->flag);  // no in-between for visibility
    EXPECT_FALSE(flag.sample(30)->flag);
}

TEST_F(TimelineTest, OneShotPlayEndsOnItsLastFrameAndHoldsIt) {
    auto play = TimelineAction::create(*doc.timeline, false);
    doc.root->runAction(play);
    EXPECT_EQ(play->getDurationInFrames(), 60);
    EXPECT_DOUBLE_EQ(play->getDurationSeconds(), 1.0);
    EXPECT_DOUBLE_EQ(play->getDuration(), 1.0);
    // Stopping one frame short and then stepping once pins the end to frame 60 exactly.
    ticks(59);
    EXPECT_FALSE(play->isDone());
    ticks(1);
    EXPECT_TRUE(play->isDone());
    EXPECT_EQ(doc.root->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node("box")->getRotation(), 360, 1e-3);
    EXPECT_EQ(node("box/inner")->getOpacity(), 0);
    // The action is gone by now, so these frames show that nothing puts the nodes back to their
    // poses from before the play.
    ticks(30);
    EXPECT_NEAR(node("box")->getRotation(), 360, 1e-3);
    EXPECT_TRUE(node("flag")->isVisible());
}

TEST_F(TimelineTest, LoopingPlayWrapsAndRestoresWhatComesBeforeTheFirstKey) {
    auto play = TimelineAction::create(*doc.timeline, true);
    doc.root->runAction(play);
    ticks(70);  // frame 10 of the second lap
    EXPECT_FALSE(play->isDone());
    EXPECT_NEAR(play->getCurrentFrame(), 10, 1e-3);
    EXPECT_NEAR(node("box")->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node("box")->getRotation(), 60, 1e-3);
    EXPECT_TRUE(node("flag")->isVisible());
    // "late" has no key before frame 20: the lap shows its own scale again.
    EXPECT_FLOAT_EQ(node("late")->getScaleX(), 2);
    // Five full laps, 300 frames, must land on frame 10 again; a small error in each wrap would
    // add up and show here.
    ticks(60 * 5);
    EXPECT_NEAR(play->getCurrentFrame(), 10, 1e-3);
    EXPECT_EQ(doc.root->getNumberOfRunningActions(), 1u);
}

TEST_F(TimelineTest, ATrackWhoseNodeIsGoneIsSkipped) {
    // This takes away the targets of three tracks, since "box/inner" goes with its parent. The
    // flag turning visible at frame 10 shows that the remaining tracks still play.
    node("box")->removeFromParent();
    doc.root->runAction(TimelineAction::create(*doc.timeline, false));
    ticks(10);
    EXPECT_TRUE(node("flag")->isVisible());
}

TEST_F(TimelineTest, RemovingItselfAfterAOneShotPlayWithADelayOfItsDuration) {
    // How the game uses a one-shot animation node: play, then go after duration / 60 s.
    auto play = TimelineAction::create(*doc.timeline, false);
    doc.root->runAction(play);
    // The sequence runs beside the play, not after it. Its delay is 60 / 60 = 1 s, so the node is
    // still in the scene after 59 frames and leaves it on the 60th, the same frame on which the
    // play ends.
    doc.root->runAction(Sequence::create({DelayTime::create(play->getDurationSeconds()), RemoveSelf::create()}));
    ticks(59);
    EXPECT_NE(doc.root->getParent(), nullptr);
    ticks(1);
    EXPECT_EQ(doc.root->getParent(), nullptr);
}

TEST_F(TimelineTest, ApplyPosesAFrameWithoutPlaying) {
    // No action is started and no frame passes: the pose of frame 30 is written to the nodes
    // directly and has to match the played one.
    doc.timeline->apply(doc.root, 30);
    EXPECT_NEAR(node("box")->getPositionX(), 150, 1e-3);
    EXPECT_FALSE(node("flag")->isVisible());
    EXPECT_FLOAT_EQ(node("late")->getScaleY(), 3);
}

// With no frames to play, a single tick must finish the action, without dividing by a zero length
// or waiting forever.
TEST_F(TimelineTest, AnEmptyTimelineFinishesAtOnce) {
    Timeline empty;
    auto play = TimelineAction::create(empty, false);
    doc.root->runAction(play);
    ticks(1);
    EXPECT_TRUE(play->isDone());
}

}  // namespace

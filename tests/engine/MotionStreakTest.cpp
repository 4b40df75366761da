/*
 * Checks a node that leaves a trail: every position it is given may become a point, points age
 * with the clock, and a visit turns the rest into one strip of triangles. The fixture runs an
 * empty scene on the Director, so streaks placed under it age as the tests step the manual clock.
 * Tests of recording alone call setPosition without a scene or a tick. Drawing tests visit the
 * tree by hand with a recorder and inspect the vertices it copied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ManualClock.h"
#include "tests/support/NullRenderer.h"
#include "tests/support/EngineState.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MotionStreak.h"

using namespace engine;

namespace {

// Copies vertices and indices, so they can be examined after the visit has returned; the texture
// stays a borrowed pointer.
class StripRecorder : public NullRenderer {
public:
    struct Call {
        Texture* texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Call> calls;

    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       BlendMode) override {
        calls.push_back({texture, vertices, indices});
    }
};

class MotionStreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { resetEngineState(); }
    static void ticks(int n) {
        testclock::tickFrames(n);
    }
    RefPtr<Scene> scene;
};

TEST_F(MotionStreakTest, RecordsAPointOnlyWhenItMovedAtLeastTheMinimumSegment) {
    struct Case {
        const char* what;
        float minSegment;
        std::vector<Vec2> moves;
        std::size_t points;
    };
    // First case: 0 starts the trail, 5 is too near, 10 lies exactly at the minimum and counts, 12
    // is 2 away, 25 is 15 away, which makes 3 points.
    const Case cases[] = {
        {"short steps are skipped", 10, {{0, 0}, {5, 0}, {10, 0}, {12, 0}, {25, 0}}, 3},
        {"measured from the last point, not the last move", 10, {{0, 0}, {6, 0}, {9, 0}, {9.9f, 0}, {10, 0}}, 2},
        {"diagonal distance", 5, {{0, 0}, {3, 4}, {6, 8}}, 3},
        {"minimum 1: every real move", 1, {{0, 0}, {1, 0}, {2, 0}, {2.5f, 0}, {3.5f, 0}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto streak = MotionStreak::create(1.0f, c.minSegment, 10, Color3B::WHITE, "");
        for (Vec2 p : c.moves) streak->setPosition(p);
        EXPECT_EQ(streak->getPointCount(), c.points);
        EXPECT_EQ(streak->getPosition(), c.moves.back()) << "the node itself always follows";
    }
}

TEST_F(MotionStreakTest, PointsFadeAndAreDroppedOnTheClock) {
    auto streak = MotionStreak::create(0.51f, 1, 10, Color3B::WHITE, "");
    scene->addChild(streak);
    for (int k = 0; k < 30; ++k) {
        streak->setPosition({k * 20.0f, 0});
        ticks(1);
    }
    // The oldest point has aged 30 frames, 0.5 s at 60 frames a second, still under the 0.51 s
    // fade.
    EXPECT_EQ(streak->getPointCount(), 30u);
    ticks(15);
    // Point k has aged (45 - k) frames; those under 0.51 s (30.6 frames) remain.
    EXPECT_EQ(streak->getPointCount(), 15u);
    // 45 - k drops under 30.6 from k = 15 on, so points 15 to 29 stay, oldest first.
    EXPECT_EQ(streak->getPoints().front().position, Vec2(15 * 20.0f, 0));
    // Now even the newest point, k = 29, has aged 65 - 29 = 36 frames.
    ticks(20);
    EXPECT_EQ(streak->getPointCount(), 0u);
}

TEST_F(MotionStreakTest, DrawsAStripOfItsWidthInTheParentSpaceFadingToTheTail) {
    auto holder = Node::create();
    holder->setPosition(100, 50);
    scene->addChild(holder);
    auto streak = MotionStreak::create(1.0f, 1, 10, Color3B{255, 0, 0}, "");
    holder->addChild(streak);
    for (int k = 0; k < 4; ++k) {
        streak->setPosition({k * 30.0f, 0});
        ticks(6);  // 0.1 s apart
    }
    StripRecorder r;
    holder->visit(r, AffineTransform::identity(), 255);
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& call = r.calls[0];
    // Four points give two vertices each; the three stretches between them take two triangles
    // each, 3 * 2 * 3 = 18 indices.
    ASSERT_EQ(call.vertices.size(), 8u);
    EXPECT_EQ(call.indices.size(), 18u);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const Vertex& a = call.vertices[2 * k];
        const Vertex& b = call.vertices[2 * k + 1];
        // Across the path (along y here), stroke-wide, around the point moved by the holder only.
        EXPECT_NEAR(a.position.distance(b.position), 10, 1e-3);
        EXPECT_NEAR((a.position.x + b.position.x) / 2, 100 + k * 30.0f, 1e-3);
        EXPECT_NEAR((a.position.y + b.position.y) / 2, 50, 1e-3);
        EXPECT_EQ(a.color.r, 255);
        EXPECT_EQ(a.color.g, 0);
        // Ages 0.4, 0.3, 0.2, 0.1 s of a 1 s fade.
        EXPECT_NEAR(a.color.a, 255 * (1 - (4 - k) * 0.1), 1.0);
    }
    EXPECT_LT(call.vertices[0].color.a, call.vertices[6].color.a);
}

TEST_F(MotionStreakTest, OpacityCascadesIntoTheStrip) {
    auto streak = MotionStreak::create(1.0f, 1, 4, Color3B::WHITE, "");
    scene->addChild(streak);
    streak->setPosition({0, 0});
    // No tick follows, so both points are at age zero and the alpha shows the node's opacity
    // alone.
    streak->setPosition({10, 0});
    streak->setOpacity(128);
    StripRecorder r;
    scene->visit(r, AffineTransform::identity(), 255);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].vertices.back().color.a, 128);
}

TEST_F(MotionStreakTest, FewerThanTwoPointsDrawNothingAndResetForgetsTheTrail) {
    auto streak = MotionStreak::create(1.0f, 1, 10, Color3B::WHITE, "");
    scene->addChild(streak);
    streak->setPosition({5, 5});
    StripRecorder r;
    scene->visit(r, AffineTransform::identity(), 255);
    EXPECT_TRUE(r.calls.empty());
    streak->setPosition({50, 5});
    // Without the reset, the move from (50, 5) to (50, 6) would add a third point, being exactly
    // the minimum of 1 long.
    streak->reset();
    EXPECT_EQ(streak->getPointCount(), 0u);
    streak->setPosition({50, 6});
    EXPECT_EQ(streak->getPointCount(), 1u) << "a new trail starts at the next position";
}

TEST_F(MotionStreakTest, AHandDrawnFlurryIsCapped) {
    auto streak = MotionStreak::create(1.0f, 1, 10, Color3B::WHITE, "");
    // Steps of 2 pass the minimum of 1 and no time goes by, so nothing but the cap limits the
    // count; the newest point must survive it.
    for (int k = 0; k < 5000; ++k) streak->setPosition({static_cast<float>(k * 2), 0});
    EXPECT_EQ(streak->getPointCount(), MotionStreak::kMaxPoints);
    EXPECT_EQ(streak->getPoints().back().position, Vec2(4999 * 2.0f, 0));
}

}  // namespace

// The screens at the shapes furthest from the design's: the background covers the window,
// so a 20:9 window loses its top and bottom and a 4:3 one its sides, and the foreground
// leaves bare wall at the ends of a 20:9 window. Read from the drawn frame: what the
// cut leaves out is only plain wall, and the wall the foreground leaves bare is furnished.
// Read from frames at shapes of their own, like the reference pictures beside them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "game/frame/TovoScreenManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/GoldenCompare.h"

namespace {

// The two stripes of the parlour's wall, behind the show and the soft-serve machine.
bool plainWall(const std::uint8_t* p) {
    constexpr int kStripes[][3] = {{0xfd, 0xe2, 0xc8}, {0xfb, 0xd7, 0xb8}};
    for (const auto& c : kStripes)
        if (std::abs(p[0] - c[0]) <= 6 && std::abs(p[1] - c[1]) <= 6 && std::abs(p[2] - c[2]) <= 6) return true;
    return false;
}

// Pixels of the box (x, y from the top left, right and bottom excluded) that are not plain wall.
struct Box {
    int left, top, right, bottom;
};
double shareNotWall(const engine::Image& frame, Box box) {
    long other = 0, all = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            ++all;
            other += plainWall(frame.getData() + (static_cast<std::size_t>(y) * frame.getWidth() + x) * 4) ? 0 : 1;
        }
    return all ? static_cast<double>(other) / static_cast<double>(all) : 0;
}

// Columns in which some pixel of rows [top, bottom) has the colour of the bunting's string.
double shareOfColumnsWithString(const engine::Image& frame, int top, int bottom) {
    int found = 0;
    for (int x = 0; x < frame.getWidth(); ++x)
        for (int y = top; y < bottom; ++y) {
            const std::uint8_t* p = frame.getData() + (static_cast<std::size_t>(y) * frame.getWidth() + x) * 4;
            if (std::abs(p[0] - 0xe7) <= 8 && std::abs(p[1] - 0xb9) <= 8 && std::abs(p[2] - 0x8a) <= 8) {
                ++found;
                break;
            }
        }
    return static_cast<double>(found) / frame.getWidth();
}

class WideShapesTest : public CleanGameTest {
protected:
    void start(int width, int height) {
        if (!golden::drawsReferencesAt(width, height)) GTEST_SKIP() << "the common shape only";
        SessionConfig config;
        config.assetRoot = std::getenv("CONE_ASSETS");
        config.windowSize = {static_cast<float>(width), static_cast<float>(height)};
        config.headless = true;
        std::string error;
        ASSERT_TRUE(session.start(config, &error)) << error;
        runner = std::make_unique<ScenarioRunner>(ScenarioHooks{});
        runner->setEcho(false);
        ASSERT_EQ(runner->runText("wait 1.7\n"), 0);
    }
    // The screen as it is drawn on arrival.
    engine::Image arriveAt(int scene) {
        TovoScreenManager::getInstance()->changeScene(scene, true);
        EXPECT_EQ(runner->runText("wait 1.3\n"), 0);
        engine::Director::getInstance()->drawScene();
        engine::Image frame;
        EXPECT_TRUE(session.platform().readFrame(frame));
        return frame;
    }
    void TearDown() override {
        runner.reset();
        CleanGameTest::TearDown();
    }
    GameSession session;
    std::unique_ptr<ScenarioRunner> runner;
};

TEST_F(WideShapesTest, TheShowAt20To9KeepsItsBuntingWholeAndItsRightWallFurnished) {
    start(2400, 1080);
    if (IsSkipped()) return;
    const engine::Image frame = arriveAt(SCENE_SHOW);
    ASSERT_EQ(frame.getWidth(), 2400);
    // The string runs across the window, behind the girl's head and the clock.
    EXPECT_GT(shareOfColumnsWithString(frame, 0, 430), 0.6) << "the bunting is cut by the top edge";
    // Right of where the table's layout ends (x 2013) and of the clock, above the mint
    // lower wall.
    EXPECT_GT(shareNotWall(frame, {2020, 330, 2400, 690}), 0.05) << "the wall right of the table is bare";
}

// A 4:3 window cuts the background's sides: there, at the height of what hangs on the
// wall, the edge columns show only wall (a shelf's bare board may run past the edge).
TEST_F(WideShapesTest, At4To3NothingButWallIsCutAtTheSides) {
    struct Edge {
        const char* what;
        int scene;
        Box column;  // of a 2048 x 1536 frame
    };
    const Edge edges[] = {
        {"the soft-serve parlour's menu board", SCENE_ICECREAM, {0, 390, 1, 800}},
        {"the soft-serve parlour's jars", SCENE_ICECREAM, {2047, 360, 2048, 560}},
        {"the cone step's jars", SCENE_CONE, {0, 398, 1, 536}},
        {"the cone step's utensil rail", SCENE_CONE, {2047, 330, 2048, 620}},
    };
    start(2048, 1536);
    if (IsSkipped()) return;
    int shown = 0;
    engine::Image frame;
    for (const Edge& edge : edges) {
        if (edge.scene != shown) frame = arriveAt(shown = edge.scene);
        ASSERT_EQ(frame.getWidth(), 2048);
        EXPECT_EQ(shareNotWall(frame, edge.column), 0) << edge.what << " is cut by the window's edge";
    }
}

}  // namespace

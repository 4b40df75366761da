// Reference screenshots of the parents' gate over the title (once its lettering has landed) and of the parents' panel
// behind it, at the common shape and a wide one. Compared like the screens' references
// (GoldenTest.cpp); CONE_GOLDEN_UPDATE=1 rewrites them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "tests/support/GameFixture.h"
#include "tests/game/ParentsGateSupport.h"
#include "tests/support/GoldenCompare.h"

namespace {

struct ParentsShot {
    const char* name;
    int width, height;
    bool passGate;  // the panel behind the gate, or the gate itself
};

void PrintTo(const ParentsShot& c, std::ostream* os) { *os << c.name << " at " << c.width << "x" << c.height; }

const ParentsShot kShots[] = {
    {"parents-gate", 1024, 680, false}, {"parents-gate", 2160, 1080, false},
    {"parents-panel", 1024, 680, true}, {"parents-panel", 2160, 1080, true},
};

class ParentsGoldenTest : public CleanGameTest, public testing::WithParamInterface<ParentsShot> {};

TEST_P(ParentsGoldenTest, MatchesItsReference) {
    const ParentsShot& c = GetParam();
    SessionConfig config;
    config.assetRoot = std::getenv("CONE_ASSETS");
    config.windowSize = {static_cast<float>(c.width), static_cast<float>(c.height)};
    config.headless = true;
    GameSession session;
    std::string error;
    ASSERT_TRUE(session.start(config, &error)) << error;

    ScenarioRunner runner(ScenarioHooks{});
    runner.setEcho(false);
    ASSERT_EQ(runner.runText("wait 3.0\ntap common\nwait 0.3\n"), 0) << "could not open the gate";
    ASSERT_NE(openParentsGate(), nullptr);
    if (c.passGate) {
        ASSERT_TRUE(passParentsGate());
        ASSERT_EQ(runner.runText("wait 0.3\n"), 0);
    }
    engine::Director::getInstance()->drawScene();
    engine::Image actual;
    ASSERT_TRUE(session.platform().readFrame(actual));
    golden::expectMatchesReference(actual, c.name, c.width, c.height);
}

std::vector<ParentsShot> shotsDrawn() {
    std::vector<ParentsShot> drawn;
    for (const ParentsShot& shot : kShots)
        if (golden::drawsReferencesAt(shot.width, shot.height)) drawn.push_back(shot);
    return drawn;
}

std::string shotName(const testing::TestParamInfo<ParentsShot>& info) {
    std::string name = std::string(info.param.name) + "_" + std::to_string(info.param.width) + "x" +
                       std::to_string(info.param.height);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Parents, ParentsGoldenTest, testing::ValuesIn(shotsDrawn()), shotName);

}  // namespace

// Reference screenshots of the screenshot dialog, open over the selection and the title
// screens, compared with tests/golden/printscreen-NAME-WxH.png within a small per-pixel
// tolerance. CONE_GOLDEN_UPDATE=1 rewrites the references (`make golden`).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "game/frame/TovoButtonLayer.h"
#include "game/frame/TovoScreenManager.h"
#include "game/menus/TovoPrintScreenManager.h"

namespace fs = std::filesystem;

namespace {

// A channel may be off by up to 16 steps, 16 included, before its pixel counts as an outlier.
constexpr int kChannelTolerance = 16;
// A share of all pixels, not a percentage: at 1024x680 (696,320 pixels) up to 348 outliers pass,
// at 2160x1080 up to 1,166.
constexpr double kAllowedOutliers = 0.0005;

// One reference picture. The name begins the file name and also names the test case, and the scene
// is the screen the dialog opens over.
struct DialogShot {
    std::string name;
    int scene;
    int width, height;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case instead of
// the raw bytes of the struct.
void PrintTo(const DialogShot& c, std::ostream* os) { *os << c.name << " at " << c.width << "x" << c.height; }

// Both images must have the same size and at least one pixel, since the loop runs over the size of
// the first and reads the second at the same offsets. The caller compares the sizes beforehand.
double outlierShare(const engine::Image& a, const engine::Image& b) {
    std::size_t outliers = 0;
    const std::size_t pixels = static_cast<std::size_t>(a.getWidth()) * a.getHeight();
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        // The largest difference over all four channels decides, alpha included, so a pixel counts
        // once however many of its channels are off.
        for (int ch = 0; ch < 4; ++ch) worst = std::max(worst, std::abs(a.getData()[i * 4 + ch] - b.getData()[i * 4 + ch]));
        outliers += worst > kChannelTolerance ? 1 : 0;
    }
    return static_cast<double>(outliers) / static_cast<double>(pixels);
}

class PrintScreenGoldenTest : public ::testing::TestWithParam<DialogShot> {
protected:
    // The manager is a singleton and outlives the test body, while the session is a local of that
    // body and is already gone when this runs.
    void TearDown() override { TovoPrintScreenManager::getInstance()->reset(); }
};

TEST_P(PrintScreenGoldenTest, DialogMatchesItsReference) {
    const DialogShot& c = GetParam();
    TovoPrintScreenManager::getInstance()->reset();
    SessionConfig config;
    // CONE_ASSETS must be set in the environment, and so must CONE_SOURCE_DIR for the reference
    // path below.
    config.assetRoot = std::getenv("CONE_ASSETS");
    config.windowSize = {static_cast<float>(c.width), static_cast<float>(c.height)};
    config.headless = true;
    GameSession session;
    std::string error;
    ASSERT_TRUE(session.start(config, &error)) << error;

    ScenarioHooks hooks;
    hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
    ScenarioRunner runner(hooks);
    runner.setEcho(false);
    // Past the title, to the screen; its loading picture has left 1.3 s later. The title's
    // own moment is later, when its start button has popped in.
    ASSERT_EQ(runner.runText("wait 1.7\n"), 0);
    TovoScreenManager::getInstance()->changeScene(c.scene, true);
    ASSERT_EQ(runner.runText(c.scene == SCENE_HOME ? "wait 3\n" : "wait 1.3\n"), 0);
    // What the HUD's save button does (the title has no HUD to press, the dialog is the same).
    TovoButtonLayer::getInstance()->onSave(nullptr);
    ASSERT_EQ(runner.runText("wait 0.5\n"), 0);

    // Draws once more right before the read-back, so the picture shows the state reached by the
    // last wait.
    engine::Director::getInstance()->drawScene();
    engine::Image actual;
    ASSERT_TRUE(session.platform().readFrame(actual));
    const std::string reference = std::string(std::getenv("CONE_SOURCE_DIR")) + "/tests/golden/" + c.name + "-" +
                                  std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
    // Only the presence of the variable counts, not its value. The case returns before any
    // comparison, so an update run passes whatever the picture looks like.
    if (std::getenv("CONE_GOLDEN_UPDATE")) {
        ASSERT_TRUE(actual.writeFile(reference)) << reference;
        return;
    }
    std::string decodeError;
    auto expected = engine::Image::decodeFile(reference, &decodeError);
    ASSERT_TRUE(expected) << decodeError << " — run 'make golden' to make the reference";
    const bool sameSize = expected->getWidth() == actual.getWidth() && expected->getHeight() == actual.getHeight();
    // Images of different sizes are never compared pixel by pixel. They count as 100% different,
    // which also makes the failure message read that way.
    const double share = sameSize ? outlierShare(actual, *expected) : 1.0;
    if (!sameSize || share > kAllowedOutliers) {
        const fs::path out = fs::current_path() / "golden-failures";
        fs::create_directories(out);
        // The stem drops the folder and the ending, giving for example
        // printscreen-select-1024x680-actual.png in the working directory's golden-failures
        // folder.
        const std::string stem = fs::path(reference).stem().string();
        actual.writeFile((out / (stem + "-actual.png")).string());
        expected->writeFile((out / (stem + "-expected.png")).string());
        FAIL() << c.name << ": " << share * 100 << "% of the pixels differ; see " << out.string();
    }
}

INSTANTIATE_TEST_SUITE_P(Dialog, PrintScreenGoldenTest,
                         ::testing::Values(DialogShot{"printscreen-select", SCENE_SELECT, 1024, 680},
                                           DialogShot{"printscreen-select", SCENE_SELECT, 2160, 1080},
                                           DialogShot{"printscreen-title", SCENE_HOME, 1024, 680},
                                           DialogShot{"printscreen-title", SCENE_HOME, 2160, 1080}),
                         [](const auto& info) {
                             std::string name = info.param.name + "_" + std::to_string(info.param.width) + "x" +
                                                std::to_string(info.param.height);
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so printscreen-select becomes printscreen_select_1024x680.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace

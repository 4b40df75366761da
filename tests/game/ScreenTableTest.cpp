// The screen table: sound as a table, the kitchen's steps in their order, where next
// leads, and one reference play per screenshot it names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "game/frame/TovoScreenTable.h"
#include "tests/support/CaseNames.h"

namespace fs = std::filesystem;

namespace {

// Checks the table of screens from two sides. Small tables built by soundTable and spoiled in a
// single place show which text tovoCheckScreens gives for a fault, and the game's own table from
// tovoScreens is then held to that check, to the order of its steps and to the plays on disk. The
// built tables need a view function only to be present, so one that returns null is enough for the
// check.
engine::RefPtr<engine::Node> noView() { return nullptr; }
// Read at scene - 1, so the order must follow the scene numbers: SCENE_CONE is 6 and finds "cone"
// at index 5. A scene added to the range needs its name here too, or the loop below reads past the
// end.
constexpr const char* kSceneNames[] = {"logo", "title", "map",     "select", "batter",
                                       "cone", "icecream", "dressup", "show", "trophy"};

// A table with every design number, each with a view.
std::vector<TovoScreen> soundTable() {
    std::vector<TovoScreen> screens;
    for (int scene = SCENE_LOGO; scene <= SCENE_TROPHY; ++scene)
        screens.push_back({.scene = scene, .name = kSceneNames[scene - 1], .makeView = &noView});
    return screens;
}

// Turns each problem into a failure of its own, so one run lists them all.
TEST(ScreenTable, TheGamesTableIsSound) {
    for (const std::string& problem : tovoCheckScreens(tovoScreens())) ADD_FAILURE() << problem;
}

// The fault cases lean on this: as the unspoiled table gives no problem, whatever they get back
// comes from their own change.
TEST(ScreenTable, ASoundTableHasNoProblems) { EXPECT_TRUE(tovoCheckScreens(soundTable()).empty()); }

// One way to break a sound table: spoil edits it in place, and reported is the whole text expected
// back, not a part of it.
struct FaultCase {
    const char* what;
    void (*spoil)(std::vector<TovoScreen>&);
    const char* reported;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class ScreenTableFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ScreenTableFaultTest, IsReportedNamingTheScreen) {
    std::vector<TovoScreen> screens = soundTable();
    GetParam().spoil(screens);
    const std::vector<std::string> problems = tovoCheckScreens(screens);
    // A spoiled table must give exactly one problem, so a change that breaks a second rule by
    // accident fails here, before problems[0] is read.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_EQ(problems[0], GetParam().reported);
}

// Each change leaves the other rules intact. The used number 6 comes with a new name, the used
// name "logo" with 11, the first number past the ten design ones, and erasing index 2 takes out
// screen 3.
INSTANTIATE_TEST_SUITE_P(
    Faults, ScreenTableFaultTest,
    ::testing::Values(
        FaultCase{"number used twice",
                  [](std::vector<TovoScreen>& s) { s.push_back({.scene = SCENE_CONE, .name = "cone again"}); },
                  "screen 6 \"cone again\": its number is used twice"},
        FaultCase{"number not positive",
                  [](std::vector<TovoScreen>& s) { s.push_back({.scene = 0, .name = "nowhere"}); },
                  "screen 0 \"nowhere\": its number is not positive"},
        FaultCase{"name used twice",
                  [](std::vector<TovoScreen>& s) { s.push_back({.scene = 11, .name = kSceneNames[0]}); },
                  "screen 11 \"logo\": its name is used twice"},
        FaultCase{"no name", [](std::vector<TovoScreen>& s) { s.push_back({.scene = 11, .name = ""}); },
                  "screen 11 \"\": it has no name"},
        FaultCase{"step without view",
                  [](std::vector<TovoScreen>& s) { s.push_back({.scene = 11, .name = "empty", .step = true}); },
                  "screen 11 \"empty\": a step without a view"},
        FaultCase{"design number without entry", [](std::vector<TovoScreen>& s) { s.erase(s.begin() + 2); },
                  "screen 3 has no entry"}),
    NamedAfterPrintTo());

// The numbers are gathered in table order and not sorted, so moving an entry within the table
// fails this even when its number stays.
TEST(ScreenTable, TheKitchensStepsComeInTheirOrder) {
    std::vector<int> steps;
    for (const TovoScreen& screen : tovoScreens())
        if (screen.step) steps.push_back(screen.scene);
    EXPECT_EQ(steps, (std::vector<int>{SCENE_SELECT, SCENE_BATTER, SCENE_CONE, SCENE_ICECREAM, SCENE_DRESSUP,
                                       SCENE_SHOW}));
}

TEST(ScreenTable, NextLeadsNowhereFromTheLastStepFromAScreenThatIsNoStepOrFromNoScreen) {
    // 0 can mean "no next step" because the table check accepts only positive numbers for a
    // screen.
    EXPECT_EQ(tovoNextStep(SCENE_SHOW), 0);
    EXPECT_EQ(tovoNextStep(SCENE_HOME), 0);
    EXPECT_EQ(tovoNextStep(SCENE_MAP), 0);
    EXPECT_EQ(tovoNextStep(0), 0);
    EXPECT_EQ(tovoNextStep(99), 0);
}

// Every screenshot the table names has its play in tests/reference/shots, and no play
// there is left without its screenshot.
TEST(ScreenTable, EveryScreenshotHasItsPlayAndEveryPlayItsScreenshot) {
    const char* source = std::getenv("CONE_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path folder = fs::path(source) / "tests" / "reference" / "shots";
    std::set<std::string> named;
    for (const TovoScreen& screen : tovoScreens())
        for (const TovoScreenShot& shot : screen.shots) {
            // The set spans all screens, so insert also refuses a name that two different screens
            // share.
            EXPECT_TRUE(named.insert(shot.name).second) << shot.name << " is named twice";
            EXPECT_TRUE(fs::is_regular_file(folder / (shot.name + ".scn"))) << shot.name << " has no play";
        }
    // stem drops the extension, so "a.scn" is looked up as "a". Files of other kinds are not
    // skipped: a stray one fails as well.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_TRUE(named.count(entry.path().stem().string())) << entry.path() << " is no screenshot of the table";
}

}  // namespace

// The safe area: insets measured on a page's canvas become window points, the director's
// safe rectangle follows them, and whoever fits things to it hears of each change once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "engine/core/Director.h"
#include "engine/core/SafeInsets.h"
#include "tests/support/EngineState.h"

using namespace engine;

namespace engine {
void PrintTo(const SafeInsets& s, std::ostream* os) {
    *os << "{left " << s.left << ", right " << s.right << ", top " << s.top << ", bottom " << s.bottom << "}";
}
}  // namespace engine

namespace {

struct BoxCase {
    const char* name;
    SafeInsets inBox;  // CSS pixels from the canvas's edges
    Size box;          // the canvas on the page, CSS pixels
    Size window;       // the game's window, points
    SafeInsets expected;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

const BoxCase kBoxCases[] = {
    // A phone at a device pixel ratio of 1: CSS pixels are window points.
    {"LeftNotchAtOnePixelAPoint", {47, 0, 0, 21}, {844, 390}, {844, 390}, {47, 0, 0, 21}},
    // At a ratio of 3 the window has three points to a CSS pixel.
    {"RightNotchAtThreePointsAPixel", {0, 47, 0, 21}, {844, 390}, {2532, 1170}, {0, 141, 0, 63}},
    {"TopBarAtTwoPointsAPixel", {0, 0, 24, 0}, {844, 390}, {1688, 780}, {0, 0, 48, 0}},
    // The window kept the shape it started at; the page is wider now (a bar came or went):
    // the picture is 780 x 390 CSS pixels with 32-pixel bars at the sides, so a 47-pixel
    // notch reaches 15 pixels into it.
    {"NotchOverTheBarBesideThePicture", {47, 0, 0, 0}, {844, 390}, {1560, 780}, {30, 0, 0, 0}},
    {"NotchWithinTheBarCoversNothing", {30, 0, 0, 0}, {844, 390}, {1560, 780}, {0, 0, 0, 0}},
    // Nonsense from the page: nothing negative or unreadable, nothing past the middle.
    {"NegativeAndUnreadableAreNone", {-5, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0},
     {844, 390}, {844, 390}, {0, 0, 0, 0}},
    {"PastTheMiddleStopsThere", {600, 0, 0, 300}, {844, 390}, {844, 390}, {422, 0, 0, 195}},
    {"NoBoxNoInsets", {47, 0, 0, 0}, {0, 0}, {844, 390}, {0, 0, 0, 0}},
};

class InsetsInWindowTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(InsetsInWindowTest, TheCSSInsetsBecomeWhatTheyCoverOfTheWindow) {
    const BoxCase& c = GetParam();
    const SafeInsets got = insetsInWindow(c.inBox, c.box, c.window);
    EXPECT_FLOAT_EQ(got.left, c.expected.left);
    EXPECT_FLOAT_EQ(got.right, c.expected.right);
    EXPECT_FLOAT_EQ(got.top, c.expected.top);
    EXPECT_FLOAT_EQ(got.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(Boxes, InsetsInWindowTest, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SafeAreaTest : public ::testing::Test {
protected:
    void TearDown() override { resetEngineState(); }
    Director* director = Director::getInstance();
};

TEST_F(SafeAreaTest, WithoutInsetsTheSafeRectIsTheWindow) {
    director->setWinSize({844, 390});
    EXPECT_EQ(director->getSafeRect(), Rect(0, 0, 844, 390));
    EXPECT_EQ(director->getSafeInsets(), SafeInsets{});
}

TEST_F(SafeAreaTest, TheSafeRectIsTheWindowLessTheInsetsWithYUp) {
    director->setWinSize({844, 390});
    director->setSafeInsets({47, 30, 24, 21});
    // The bottom inset lifts the origin; the top one lowers the top edge.
    EXPECT_EQ(director->getSafeRect(), Rect(47, 21, 844 - 47 - 30, 390 - 21 - 24));
}

TEST_F(SafeAreaTest, EachChangeRunsTheHooksOnceAndNoChangeRunsNone) {
    director->setWinSize({844, 390});
    int heard = 0;
    std::vector<Rect> seen;
    const Director::HookId hook = director->addSafeAreaHook([&] {
        ++heard;
        seen.push_back(director->getSafeRect());
    });
    director->setSafeInsets({47, 0, 0, 0});
    director->setSafeInsets({47, 0, 0, 0});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(seen.back(), Rect(47, 0, 797, 390));
    // Turned over: the notch is on the right now.
    director->setSafeInsets({0, 47, 0, 0});
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(seen.back(), Rect(0, 0, 797, 390));
    // Other numbers for the same area (both negative: none) change nothing.
    director->setSafeInsets({0, 47, -3, 0});
    EXPECT_EQ(heard, 2);
    director->removeSafeAreaHook(hook);
    director->setSafeInsets({});
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(director->safeAreaHookCount(), 0u);
}

TEST_F(SafeAreaTest, TheResetTakesTheInsetsAwayAndKeepsTheHooks) {
    int heard = 0;
    const Director::HookId hook = director->addSafeAreaHook([&] { ++heard; });
    director->setSafeInsets({47, 0, 0, 0});
    director->reset();
    EXPECT_EQ(director->getSafeRect(), Rect(0, 0, 1024, 680));
    EXPECT_EQ(director->safeAreaHookCount(), 1u);
    director->removeSafeAreaHook(hook);
    EXPECT_EQ(heard, 1);
}

}  // namespace

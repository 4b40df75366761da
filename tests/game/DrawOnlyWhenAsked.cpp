// The frames a game test ticks do not draw themselves: drawing is most of a headless
// frame's time, and nobody looks at those pictures. A test that reads a picture asks for
// it (`drawScene`, a render texture, a capture); the scenarios, the reference replays'
// shots and the game itself still draw. Every test starts so, whatever its fixture, and
// the shared teardown puts the director back to drawing every frame.
#include <gtest/gtest.h>

#include "engine/core/Director.h"

namespace {

class DrawOnlyWhenAsked : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::Director::getInstance()->setDrawEvery(0); }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrawOnlyWhenAsked);
    return true;
}();

}  // namespace

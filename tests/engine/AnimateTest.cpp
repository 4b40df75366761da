// Frame animation on the manual clock: which picture shows when, loops, the end frame.
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessFixture.h"

using namespace engine;

namespace {

class AnimateTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // Each picture has a size of its own, so the sprite's content size shows which frame is on
        // as well as the name does.
        writePicture("still.png", solid(4, 4, {255, 255, 255, 255}));
        writePicture("f1.png", solid(4, 4, {255, 0, 0, 255}));
        writePicture("f2.png", solid(6, 6, {0, 255, 0, 255}));
        writePicture("f3.png", solid(8, 8, {0, 0, 255, 255}));
        sprite = Sprite::create("still.png");
        scene->addChild(sprite.get());
    }
    // The picture shown after `seconds` more of the clock.
    std::string after(double seconds) {
        // Time adds up over the calls in one test, so `seconds` counts from the last reading and
        // not from the start.
        tickSeconds(seconds);
        return sprite->getPictureName();
    }
    const std::vector<std::string> frames{"f1.png", "f2.png", "f3.png"};
    RefPtr<Sprite> sprite;
};

TEST_F(AnimateTest, FramesFollowTheClockThroughEachLoop) {
    auto animate = Animate::create(frames, 0.25f, 2, true);
    // Three frames of 0.25 s, twice over.
    EXPECT_DOUBLE_EQ(animate->getDuration(), 1.5);
    sprite->runAction(animate);
    const struct {
        double step;
        const char* picture;
    } timeline[] = {
        {0.1, "f1.png"}, {0.25, "f2.png"}, {0.25, "f3.png"},  // t = 0.1, 0.35, 0.6
        {0.25, "f1.png"}, {0.25, "f2.png"}, {0.25, "f3.png"}, // second loop: 0.85, 1.1, 1.35
    };
    // The first step of 0.1 s keeps each reading 0.1 s into its frame, away from the borders where
    // rounding would pick the picture.
    double t = 0;
    for (const auto& step : timeline) {
        t += step.step;
        EXPECT_EQ(after(step.step), step.picture) << "at " << t << " s";
    }
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));  // the frame's own size
    EXPECT_EQ(after(0.2), "still.png");                // 1.55 s: over, original restored
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, WithoutRestoreTheLastFrameStays) {
    sprite->runAction(Animate::create(frames, 0.1f, 1, false));
    // The animation ends at 0.3 s, so this reads well after it.
    EXPECT_EQ(after(1.0), "f3.png");
}

TEST_F(AnimateTest, EndlessLoopKeepsCyclingLongAfterStart) {
    sprite->runAction(Animate::create({"f1.png", "f2.png"}, 0.3f, Animate::kForever, true));
    EXPECT_EQ(after(600.1), "f1.png");  // 600.1 / 0.3 = 2000.33 frames: an even one
    // 600.4 / 0.3 = 2001.33, an odd frame, so the second picture.
    EXPECT_EQ(after(0.3), "f2.png");
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimateTest, HandsItsLeftoverTimeToTheNextStep) {
    bool called = false;
    sprite->runAction(Sequence::create({Animate::create(frames, 0.1f, 1, false), CallFunc::create([&] { called = true; })}));
    // One tick short of the 0.3 s that three frames take.
    tickSeconds(17.0 / 60);
    EXPECT_FALSE(called);
    tickSeconds(1.0 / 60);  // 0.3 s: the last frame ends and the call runs on the same frame
    EXPECT_TRUE(called);
}

TEST_F(AnimateTest, MissingFramesLeaveTheSpriteEmptyButRunning) {
    sprite->runAction(Animate::create({"f1.png", "gone.png"}, 0.1f, 1, true));
    // The second frame runs from 0.1 s to 0.2 s. The name follows the animation even with no
    // picture behind it, while the texture is null.
    EXPECT_EQ(after(0.15), "gone.png");
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // 0.25 s is past the end, so the restore must work after a missing frame too.
    EXPECT_EQ(after(0.1), "still.png");
}

}  // namespace

// The machine opened from above: pulling the salt, water and milk up onto their places,
// the pours and their timings, the fruit plate, and the slices dropping in afterwards.
#include <algorithm>
#include <array>

#include "engine/scene/ParticleSystem.h"
#include "tests/game/MakeIceCreamFixture.h"

namespace {

using engine::Node;
using engine::Vec2;

// Opens the machine before the test body runs, so tests begin at the mix view with the lid already
// tapped.
class MakeIceCreamMixTest : public MakeIceCreamFixture {
protected:
    void SetUp() override {
        // The base class sets up first, because openMachine() works on the scene it has made.
        MakeIceCreamFixture::SetUp();
        openMachine();
    }
    // Steps the game by whole frames at 60 per second. Dividing by 60.0 keeps the fraction, where
    // an integer division would turn 13 frames into 0 seconds.
    static void frames(int n) { tickSeconds(n / 60.0); }
    // Counts the particle systems directly under the effect layer and passes over its other
    // children, such as hands. The salt test takes a count before the pour and compares the
    // difference, so systems that were there already do no harm.
    int particles() {
        int n = 0;
        for (const auto& child : TovoEffectLayer::getInstance()->getChildren())
            n += dynamic_cast<engine::ParticleSystem*>(child.get()) ? 1 : 0;
        return n;
    }
    // Tells whether a looping sound is running at this moment, by its file name in the sound
    // manager's list. A start count from the audio double could not show that a loop has ended.
    bool looping(const std::string& file) {
        const auto& loops = TovoSoundManager::getInstance()->getLoopEffects();
        return std::any_of(loops.begin(), loops.end(), [&](const LOOPEFFECT& l) { return l.fileName == file; });
    }
};

// A place at opacity 1 out of 255 can hardly be seen but still counts as shown, while the filling
// inside the machine starts at a true 0.
TEST_F(MakeIceCreamMixTest, TheMixViewStartsWithEmptyPlacesAnEmptyMachineAndNoPlate) {
    for (const char* name : MakeIceCreamFuShiView::kIngredients) {
        EXPECT_EQ(mix(name)->getOpacity(), 1) << name;
        EXPECT_TRUE(shown(mix(name))) << name;
        EXPECT_EQ(inside(name)->getOpacity(), 0) << name;
        EXPECT_EQ(mixTool(name)->getOpacity(), 255) << name;
    }
    for (const auto& group : mix("shuiguo")->getChildren()) EXPECT_FALSE(group->isVisible());
    EXPECT_FALSE(shown(mixTool("shuiguopan")));
    EXPECT_FALSE(shown(mixTool("back")));
}

// The pull is measured upwards from where the touch began: 80 units sideways and 59 up give no
// drag image, 60 up does. The last move adds a single unit to the one before, so a distance taken
// between two moves would never reach the limit.
TEST_F(MakeIceCreamMixTest, APourStartsOnlyOnceTheToolIsPulledSixtyUnitsUp) {
    const Vec2 salt = at(mixTool("yan"));
    touch(Type::TouchBegan, salt);
    touch(Type::TouchMoved, salt + Vec2{80, 0});
    touch(Type::TouchMoved, salt + Vec2{0, 59});
    EXPECT_EQ(dragImage(), nullptr);
    touch(Type::TouchMoved, salt + Vec2{0, 60});
    ASSERT_NE(dragImage(), nullptr);
    EXPECT_EQ(picture(dragImage()), "4/fushi5.png");
    // The tool itself hides while its drag image stands in for it, and the hand moves to the place
    // that is waiting for it.
    EXPECT_FALSE(mixTool("yan")->isVisible());
    ASSERT_NE(TovoEffectLayer::getInstance()->getClickHead(), nullptr);
    EXPECT_EQ(TovoEffectLayer::getInstance()->getClickHead()->getPosition(), at(mix("yan")));
    touch(Type::TouchEnded, salt + Vec2{0, 60});
}

// The moving hand outlives the salt's pour and goes with the water's. The half second between them
// lets the first drag image finish before the next tool is pulled.
TEST_F(MakeIceCreamMixTest, OnlyTheWaterTakesAwayTheHandThatShowsTheWay) {
    pour("yan");
    EXPECT_NE(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
    tickSeconds(0.5);
    pour("shui");
    EXPECT_EQ(TovoEffectLayer::getInstance()->getMoveHead(), nullptr);
}

// A drop on another tool's place must leave no trace: both fillings stay at 0, the place stays at
// 1 and no success sound starts. After 0.4 s the drag image is gone and the tool is back at full
// opacity, ready for the second pull at the end.
TEST_F(MakeIceCreamMixTest, WaterDroppedOnTheMilksPlaceIsNotPouredAndFliesBack) {
    dragOnto(mixTool("shui"), mix("niunai"));
    tickSeconds(0.4);
    EXPECT_EQ(mix("niunai")->getOpacity(), 1);
    EXPECT_TRUE(mix("niunai")->isVisible());
    EXPECT_EQ(inside("shui")->getOpacity(), 0);
    EXPECT_EQ(inside("niunai")->getOpacity(), 0);
    EXPECT_TRUE(mixTool("shui")->isVisible());
    EXPECT_EQ(mixTool("shui")->getOpacity(), 255);
    EXPECT_EQ(dragImage(), nullptr);
    EXPECT_EQ(audio->startCount("tuozhuai_success.mp3"), 0);
    pour("shui");  // it can be pulled again
    EXPECT_EQ(mixTool("shui")->getOpacity(), 0);
}

// A poured tool keeps its visible flag and has opacity 0, so the flag alone does not say whether
// it may be pressed. The success count of 1 comes from the pour; the second drag, 200 units up and
// well past the limit of 60, must not add to it.
TEST_F(MakeIceCreamMixTest, APouredToolCanNoLongerBePressed) {
    pour("niunai");
    tickSeconds(0.4);
    EXPECT_TRUE(mixTool("niunai")->isVisible());
    EXPECT_EQ(mixTool("niunai")->getOpacity(), 0);
    const Vec2 where = at(mixTool("niunai"));
    drag(where, where + Vec2{0, 200});
    EXPECT_EQ(dragImage(), nullptr);
    EXPECT_EQ(audio->startCount("tuozhuai_success.mp3"), 1);
}

TEST_F(MakeIceCreamMixTest, AfterAPourTheIngredientFillsTheMachineAndItsPlaceGoesAtTwoSeconds) {
    pour("shui");
    // The drop's frame is the first of the pour.
    tickSeconds(1.0 - 1.0 / 60);
    // With the drop's frame this is frame 60 of 120, so a straight fade from 0 to 255 stands at
    // about 128. One frame is worth about 2 steps of opacity, which the tolerance of 3 covers.
    EXPECT_NEAR(inside("shui")->getOpacity(), 128, 3);
    // Now at frame 119, the last one on which the place may still be seen; the single frame after
    // it completes the two seconds.
    tickSeconds(1.0 - 1.0 / 60);
    EXPECT_TRUE(mix("shui")->isVisible());
    tickSeconds(1.0 / 60);
    EXPECT_FALSE(mix("shui")->isVisible());
    EXPECT_EQ(inside("shui")->getOpacity(), 255);
}

// A moment in seconds after the drop and the number of shakes that must have happened by then. The
// cases come in pairs around a beat: 0.50 s expects 1 and 0.54 s expects 2, which pins the second
// shake near 0.52 s.
struct SprinkleCase {
    double at;
    int sprinkles;
};
// GoogleTest finds this by its name and signature and uses it to describe the parameter in its
// output.
void PrintTo(const SprinkleCase& c, std::ostream* os) { *os << c.sprinkles << " by " << c.at << " s"; }

// WithParamInterface adds the parameter to a fixture that already has a base class of its own.
class SaltTest : public MakeIceCreamMixTest, public ::testing::WithParamInterface<SprinkleCase> {};

TEST_P(SaltTest, TheSaltIsShakenFourTimesAtItsBeatFromEveryHole) {
    const int before = particles();
    pour("yan");
    // One frame is taken off because pour() has already used the first frame of the time being
    // measured.
    tickSeconds(GetParam().at - 1.0 / 60);
    EXPECT_EQ(audio->startCount("daoyan.mp3"), GetParam().sprinkles);
    // The particle systems must also stay on the layer this long: at 2.5 s the four shakes still
    // count as 12 systems.
    EXPECT_EQ(particles() - before, 3 * GetParam().sprinkles);  // the shaker has three holes
}

// Shakes at 0.1, 0.52, 0.95 and 1.35 s after the drop.
INSTANTIATE_TEST_SUITE_P(Beat, SaltTest,
                         ::testing::Values(SprinkleCase{0.08, 0}, SprinkleCase{0.12, 1}, SprinkleCase{0.50, 1},
                                           SprinkleCase{0.54, 2}, SprinkleCase{0.93, 2}, SprinkleCase{0.97, 3},
                                           SprinkleCase{1.33, 3}, SprinkleCase{1.37, 4}, SprinkleCase{2.5, 4}));

// A liquid's tool and the sound that loops while it runs. The salt has no row here, as its sound
// starts once for a shake.
struct LoopCase {
    const char* tool;
    const char* sound;
};
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.tool; }

class PourLoopTest : public MakeIceCreamMixTest, public ::testing::WithParamInterface<LoopCase> {};

// Frames are counted with the drop as number 1: 13 more make 14, one short of 0.25 s, and the next
// makes 15, when the loop starts. Another 59 reach 74 and one more reaches 75, which is 1.25 s,
// when it must be gone.
TEST_P(PourLoopTest, TheLiquidRunsForOneSecondAfterAQuarter) {
    pour(GetParam().tool);  // the drop's frame is the pour's first
    frames(13);
    EXPECT_FALSE(looping(GetParam().sound));
    frames(1);  // 0.25 s
    EXPECT_TRUE(looping(GetParam().sound));
    EXPECT_EQ(audio->startCount(GetParam().sound), 1);
    frames(59);
    EXPECT_TRUE(looping(GetParam().sound));
    frames(1);  // 1.25 s
    EXPECT_FALSE(looping(GetParam().sound));
}

// Half a second lies inside the run from 0.25 to 1.25 s. The assertion before the scene change
// proves that the loop was on, as otherwise its absence afterwards would say nothing.
TEST_P(PourLoopTest, LeavingTheSceneMidPourStopsItsLoop) {
    pour(GetParam().tool);
    tickSeconds(0.5);
    ASSERT_TRUE(looping(GetParam().sound));
    TovoScreenManager::getInstance()->changeScene(SCENE_HOME, false);
    EXPECT_FALSE(looping(GetParam().sound));
}

INSTANTIATE_TEST_SUITE_P(Liquids, PourLoopTest,
                         ::testing::Values(LoopCase{"shui", "daoshui.mp3"}, LoopCase{"niunai", "daoyeti.mp3"}));

// The three tools in the order they are poured; the suite below lists the six possible orders.
struct PourOrder {
    std::array<const char*, 3> names;
};
void PrintTo(const PourOrder& order, std::ostream* os) {
    *os << order.names[0] << " " << order.names[1] << " " << order.names[2];
}

class PourOrderTest : public MakeIceCreamMixTest, public ::testing::WithParamInterface<PourOrder> {};

TEST_P(PourOrderTest, ThePlateComesUpOnlyWhenTheThirdPourHasEnded) {
    const auto& order = GetParam().names;
    Node* plate = mixTool("shuiguopan");
    // The resting height is read while the plate is still hidden, before the slide moves it.
    const float home = plate->getPositionY();
    // Each drag waits for the drag image before it to fly home.
    pour(order[0]);
    tickSeconds(0.35);
    pour(order[1]);
    tickSeconds(0.35);
    pour(order[2]);  // the first two are still running
    // A poured tool drops to opacity 0 at once, without waiting for its pour to end.
    for (const char* name : MakeIceCreamFuShiView::kIngredients) EXPECT_EQ(mixTool(name)->getOpacity(), 0) << name;
    // With the drop's frame this makes 119 frames of the third pour, one short of its two seconds.
    // The first two pours end earlier, so a plate tied to either of them would already be up here.
    tickSeconds(2.0 - 2.0 / 60);
    EXPECT_FALSE(shown(plate));
    tickSeconds(1.0 / 60);
    ASSERT_TRUE(shown(plate));
    EXPECT_LT(plate->getPositionY(), home - plate->getContentSize().height / 3);  // it slides up from below
    tickSeconds(0.3);
    EXPECT_FLOAT_EQ(plate->getPositionY(), home);
}

INSTANTIATE_TEST_SUITE_P(AnyOrder, PourOrderTest,
                         ::testing::Values(PourOrder{"yan", "shui", "niunai"},
                                           PourOrder{"yan", "niunai", "shui"},
                                           PourOrder{"shui", "yan", "niunai"},
                                           PourOrder{"shui", "niunai", "yan"},
                                           PourOrder{"niunai", "yan", "shui"},
                                           PourOrder{"niunai", "shui", "yan"}));

// The fruit number picks the group whose tag equals it, here 3, and the other groups must stay
// hidden. Slices are then followed frame by frame, on the frame before each is due and on the
// frame itself.
TEST_F(MakeIceCreamMixTest, TheSlicesOfTheCutFruitDropOneAfterAnotherAndBackFollows) {
    data->setShuiGuoNum(3);
    scene->addShuiGuoEnd();
    Node* group = mix("shuiguo")->getChildByTag(3);
    ASSERT_NE(group, nullptr);
    for (const auto& other : mix("shuiguo")->getChildren())
        if (other.get() != group) {
            EXPECT_FALSE(other->isVisible()) << other->getTag();
        }
    const auto& slices = group->getChildren();
    const std::size_t n = slices.size();
    // At least two slices are needed for the test to show that they come one after another.
    ASSERT_GE(n, 2u);
    std::vector<float> startY;
    // Heights are taken before a frame has passed, so they are where the fall begins.
    for (const auto& s : slices) startY.push_back(s->getPositionY());
    auto shownCount = [&] {
        std::size_t k = 0;
        for (const auto& s : slices) k += s->isVisible() ? 1 : 0;
        return k;
    };
    // Counted in frames from the call: slice i shows at 0.1 + 0.7 i s and lands 0.7 s later,
    // "back" shows at 0.7 (n + 1) s.
    int frame = 0;
    // Moves on to an absolute frame by stepping the difference. Targets must not go backwards,
    // since the step would then be negative.
    auto runTo = [&](int k) {
        frames(k - frame);
        frame = k;
    };
    for (std::size_t i = 0; i < n; ++i) {
        // At 60 frames a second 0.1 s is 6 frames and 0.7 s is 42, so slice 0 is due on frame 6,
        // slice 1 on 48 and slice 2 on 90.
        const int due = 6 + 42 * static_cast<int>(i);
        runTo(due - 1);
        EXPECT_EQ(shownCount(), i) << "before slice " << i;
        runTo(due);
        EXPECT_EQ(shownCount(), i + 1) << "slice " << i;
    }
    // The last slice lands here, one fall of 42 frames after it appeared. With three slices that
    // is frame 132, and "back" follows on 168.
    runTo(6 + 42 * static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) EXPECT_FLOAT_EQ(slices[i]->getPositionY(), startY[i] - 140) << i;
    runTo(42 * static_cast<int>(n + 1) - 1);
    EXPECT_FALSE(shown(mixTool("back")));
    runTo(42 * static_cast<int>(n + 1));
    EXPECT_TRUE(shown(mixTool("back")));
}

// No slices means n = 0, so "back" is due at 0.7 (0 + 1) = 0.7 s, just inside the 0.75 s waited
// here. The step must not hang for want of a slice to finish it.
TEST_F(MakeIceCreamMixTest, AFruitWithoutSlicesStillLeadsOn) {
    data->setShuiGuoNum(99);
    scene->addShuiGuoEnd();
    tickSeconds(0.75);
    EXPECT_TRUE(shown(mixTool("back")));
}

TEST_F(MakeIceCreamMixTest, ThePlateLeadsToTheBoardAndBackToTheCounter) {
    pourAll();
    ASSERT_TRUE(shown(mixTool("shuiguopan")));
    tapOn(mixTool("shuiguopan"));
    EXPECT_FALSE(mixTool("shuiguopan")->isVisible());
    EXPECT_TRUE(scene->getShuiGuoView()->isVisible());
    EXPECT_FALSE(scene->getFuShiView()->isVisible());
    scene->addShuiGuoEnd();
    tickSeconds(3.0);
    tapOn(mixTool("back"));
    EXPECT_TRUE(scene->getUINode()->isVisible());
    EXPECT_FALSE(scene->getFuShiView()->isVisible());
    EXPECT_TRUE(shown(front("dantongbtn")));
}

}  // namespace

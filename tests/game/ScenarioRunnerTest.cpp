// The scenario runner: what each command does to the fingers and the clock, how targets
// are found, and the lines it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <istream>
#include <streambuf>

#include "app/ScenarioRunner.h"
#include "engine/scene/Sprite.h"
#include "game/frame/TovoLayers.h"
#include "tests/game/GameFixture.h"

using engine::InputEvent;
using engine::Node;
using engine::RefPtr;
using engine::Vec2;

namespace {

// The place is copied out when the event arrives, so later moves of the same finger don't change
// entries already recorded.
struct SeenTouch {
    char kind;  // 'b'egan, 'm'oved, 'e'nded
    int finger;
    Vec2 at;
};

class ScenarioRunnerTest : public GameFixture {
protected:
    // The pad spans (100, 100) to (300, 200), which puts its centre at (200, 150); the scrub test
    // relies on both its size and its place.
    void SetUp() override {
        GameFixture::SetUp();
        pad = Node::create();
        pad->setName("pad");
        pad->setContentSize({200, 100});
        pad->setPosition(100, 100);
        TovoMainLayer::getInstance()->addChild(pad);

        listener = engine::TouchListener::create();
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            // The comma operator records the touch and then returns true, which claims it so that
            // its moves and its end are reported too.
            return record('b', t), true;
        };
        listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { record('m', t); };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { record('e', t); };
        engine::Director::getInstance()->getEventDispatcher().addEventListenerWithFixedPriority(listener, -100);
    }
    void record(char kind, engine::Touch* t) { seen.push_back({kind, t->getId(), t->getLocation()}); }

    // Gives 0 when the script passes and 1 when a line fails or is refused. Each call makes a new
    // runner from the current hooks, so a test has to set its hooks first. Tests that check the
    // printed output make their own runner and leave the echo on.
    int run(const std::string& text) {
        ScenarioRunner runner(hooks);
        runner.setEcho(false);
        return runner.runText(text);
    }
    long count(char kind) const {
        return std::count_if(seen.begin(), seen.end(), [kind](const SeenTouch& s) { return s.kind == kind; });
    }

    ScenarioHooks hooks;
    RefPtr<Node> pad;
    RefPtr<engine::TouchListener> listener;
    std::vector<SeenTouch> seen;
};

// Indexes start at 0: of a, b and c, [1] is b, the one with opacity 77, and [2] is c. [3] is past
// the end, so the expectation fails instead of falling back to another child.
TEST_F(ScenarioRunnerTest, IndexInAPathNamesTheNthChildOfTheNodeBefore) {
    for (const char* name : {"a", "b", "c"}) {
        RefPtr<Node> child = Node::create();
        child->setName(name);
        child->setOpacity(name[0] == 'b' ? 77 : 255);
        pad->addChild(child);
    }
    EXPECT_EQ(run("expect opacity pad/[1] 77\nexpect count pad/[2] 1\n"), 0);
    EXPECT_EQ(run("expect visible pad/[3]\n"), 1);
}

// The name after @ has to match in full, folder included. The bare dh7.png finds no picture, and a
// target that isn't found counts as hidden.
TEST_F(ScenarioRunnerTest, PictureTargetsMayNameFolders) {
    RefPtr<engine::Sprite> egg = engine::Sprite::create("1/dh7.png");
    pad->addChild(egg);
    EXPECT_EQ(run("expect visible @1/dh7.png\nexpect hidden @dh7.png\n"), 0);
}

// The pad is 200 x 100, so the radius is 100 / 4 = 25 around (200, 150).
TEST_F(ScenarioRunnerTest, ScrubCirclesAQuarterOfTheSmallerSideAroundTheCentre) {
    ASSERT_EQ(run("down pad\nscrub pad 1\nup\n"), 0);
    EXPECT_EQ(count('m'), 60);  // one move a frame for a second
    const Vec2 centre{200, 150};
    for (const SeenTouch& s : seen) {
        // Only the moves belong to the circle; the touches that begin and end the gesture are left
        // out.
        if (s.kind != 'm') continue;
        EXPECT_NEAR(std::hypot(s.at.x - centre.x, s.at.y - centre.y), 25, 0.01);
    }
}

TEST_F(ScenarioRunnerTest, MoveWithACornerBringsThatCornerOfTheDragImageToTheTarget) {
    // A drag image that trails the finger by an offset, as the tool panels' does.
    RefPtr<engine::Sprite> image = engine::Sprite::create("1/dh7.png");
    image->setName("drop_view");
    TovoMainLayer::getInstance()->addChild(image);
    // Replaces the fixture's handler, so moves are no longer recorded in this test; they drag the
    // image instead.
    listener->onTouchMoved = [&](engine::Touch* t, engine::Event*) {
        image->setPosition(t->getLocation() + Vec2{30, -20});
    };
    // The image hangs 30 to the right of the finger and 20 below it, so the finger can't simply go
    // to (400, 300): it has to end wherever brings the image's corner there.
    ASSERT_EQ(run("down 100 100\nmove 400 300 0.5 with topleft\n"), 0);
    const engine::Rect box = image->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 400, 0.5);
    // With y growing upwards, the top left corner is the smallest x and the largest y.
    EXPECT_NEAR(box.getMaxY(), 300, 0.5);
}

TEST_F(ScenarioRunnerTest, WaitNetworkRunsFramesUntilNothingIsInFlight) {
    int busyFrames = 5;
    // Each question uses up one of the five busy answers. The sixth says idle and leaves the
    // counter at -1, so a value below zero proves that the runner went on asking until it heard
    // no.
    hooks.networkBusy = [&] { return busyFrames-- > 0; };
    EXPECT_EQ(run("wait network 5\n"), 0);
    EXPECT_LT(busyFrames, 0);
    hooks.networkBusy = [] { return true; };
    // A network that never goes idle makes the line fail once its 0.05 seconds, three frames at 60
    // a second, are used up.
    EXPECT_EQ(run("wait network 0.05\n"), 1);
}

// The browser plays a scenario a line per frame: the same lines, the same outcome.
TEST_F(ScenarioRunnerTest, SteppedScenariosRunALineAStepAndEndAsAWholeRunDoes) {
    ScenarioRunner runner(hooks);
    runner.setEcho(false);
    // Two of the four lines are commands. The comment and the blank line take no step of their
    // own, so the first step already runs the tap.
    runner.begin("# a comment\ntap pad\n\nwait 0.1\n");
    EXPECT_EQ(runner.step(), ScenarioRunner::Step::Running);
    EXPECT_EQ(count('e'), 1) << "the tap ran in the first step";
    const double afterTap = engine::Director::getInstance()->getTotalTime();
    EXPECT_EQ(runner.step(), ScenarioRunner::Step::Running);
    EXPECT_NEAR(engine::Director::getInstance()->getTotalTime() - afterTap, 0.1, 1e-6) << "the wait, at the fixed step";
    // The end is reported by a step after the last command, not by the step that runs it.
    EXPECT_EQ(runner.step(), ScenarioRunner::Step::Passed);
    EXPECT_EQ(runner.step(), ScenarioRunner::Step::Passed) << "an ended scenario stays ended";
    EXPECT_EQ(runner.failure(), "");

    hooks.currentScene = [] { return 2; };
    ScenarioRunner failing(hooks);
    failing.setEcho(false);
    // The second line fails because the hook says scene 2, and the wait after it must not run: the
    // next step still reports the failure.
    failing.begin("wait 0.1\nexpect scene 4\nwait 1\n");
    EXPECT_EQ(failing.step(), ScenarioRunner::Step::Running);
    EXPECT_EQ(failing.step(), ScenarioRunner::Step::Failed);
    EXPECT_EQ(failing.step(), ScenarioRunner::Step::Failed);
    // rfind with position 0 tests whether the text starts with this. Lines are numbered from 1.
    EXPECT_EQ(failing.failure().rfind("line 2: expect scene 4: ", 0), 0u) << failing.failure();

    ScenarioRunner empty(hooks);
    empty.begin("# nothing\n");
    // A script without a single command is a failure, so an empty or fully commented-out one can't
    // pass unnoticed.
    EXPECT_EQ(empty.step(), ScenarioRunner::Step::Failed);
    EXPECT_NE(empty.failure().find("no commands"), std::string::npos) << empty.failure();
}

// A stepped run must not block on the network: the wait is spread over steps, each returning
// Running, until the hook answers idle. The hook here is busy for three questions and idle at the
// fourth.
TEST_F(ScenarioRunnerTest, SteppedWaitNetworkRunsOneFrameAStepUntilTheRepliesAreIn) {
    int busyChecks = 3;
    hooks.networkBusy = [&] { return busyChecks-- > 0; };
    ScenarioRunner runner(hooks);
    runner.setEcho(false);
    runner.begin("wait network 5\nwait 0.1\n");
    auto* director = engine::Director::getInstance();
    const double start = director->getTotalTime();
    int steps = 0;
    while (runner.step() == ScenarioRunner::Step::Running) ++steps;
    EXPECT_EQ(runner.failure(), "");
    // The line itself, three busy frames, the frame after them, and the last line.
    EXPECT_EQ(steps, 6);
    // Four of the six steps run a single frame each, the step that reads the wait line runs none,
    // and the last line adds its 0.1 seconds: 4 / 60 + 0.1, about 0.167.
    EXPECT_NEAR(director->getTotalTime() - start, 4.0 / 60 + 0.1, 1e-6);

    hooks.networkBusy = [] { return true; };
    ScenarioRunner stuck(hooks);
    stuck.setEcho(false);
    stuck.begin("wait network 0.05\n");
    ScenarioRunner::Step step = ScenarioRunner::Step::Running;
    while (step == ScenarioRunner::Step::Running) step = stuck.step();
    EXPECT_EQ(step, ScenarioRunner::Step::Failed);
    EXPECT_NE(stuck.failure().find("line 1: wait network 0.05: the network was still busy"), std::string::npos)
        << stuck.failure();
}

// The drag runs while finger 2 is still down, so the two must be kept apart. Three touches begin
// (tap, finger 2, drag) and the same three end.
TEST_F(ScenarioRunnerTest, GesturesReachTheListenerAsTheirFingers) {
    ASSERT_EQ(run("tap pad\ndown #2 10 10\nmove #2 pad 0.1\ndrag 5 5 to 50 50 0.1\nup #2\n"), 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(count('b'), 3);
    EXPECT_EQ(count('e'), 3);
    // The tap takes entries 0 and 1, its beginning and its end with no move between, so entry 2 is
    // the second finger coming down.
    EXPECT_EQ(seen[2].finger, 2);
    EXPECT_NEAR(seen[2].at.x, 10, 1e-3);
}

TEST_F(ScenarioRunnerTest, ExpectHostFailsClearlyWithoutARecordingHost) {
    // An empty optional means that no calls are being recorded. Even an expected count of 0 must
    // then fail, since an unknown number is not zero.
    hooks.hostCalls = [](const std::string&) { return std::optional<int>(); };
    EXPECT_EQ(run("expect host showBanner 0\n"), 1);
    hooks.hostCalls = [](const std::string&) { return std::optional<int>(2); };
    EXPECT_EQ(run("expect host showBanner 2\n"), 0);
}

TEST_F(ScenarioRunnerTest, AByteOrderMarkAtTheStartIsAccepted) {
    // The hex escape ends before "wait" because w is not a hex digit; a command starting with a
    // letter from a to f would be swallowed into it.
    EXPECT_EQ(run("\xEF\xBB\xBFwait 0.1\n"), 0);
}

// `--script /dev/zero` used to read the whole file, three times over, before running a line.
class EndlessZeros : public std::streambuf {
public:
    // Counts whole 4096-byte blocks as they are offered to the stream, whether or not the reader
    // uses all of a block.
    std::uint64_t handedOut = 0;

protected:
    // Called when the reader has used up the buffer. It offers the same block again and returns
    // its first byte, never end-of-file, so the stream has no end.
    int_type underflow() override {
        setg(zeros_, zeros_, zeros_ + sizeof zeros_);
        handedOut += sizeof zeros_;
        return 0;
    }

private:
    char zeros_[4096] = {};
};

class EndlessLines : public std::streambuf {
public:
    // The buffer has to hold the same character that underflow returns, since that character is
    // the first of the block just set up.
    EndlessLines() { std::fill(std::begin(lines_), std::end(lines_), '\n'); }

protected:
    int_type underflow() override {
        setg(lines_, lines_, lines_ + sizeof lines_);
        return '\n';
    }

private:
    char lines_[4096] = {};
};

// Zeros hold no line end, so all the input is one line. The bound allows 4096 + 8192 = 12288
// bytes, three blocks, which leaves room for buffering but not for reading on.
TEST_F(ScenarioRunnerTest, AnEndlessLineStopsAtTheLineLimitAndSaysSo) {
    EndlessZeros zeros;
    std::istream in(&zeros);
    ScenarioRunner runner(hooks);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runner.runStream(in), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_LE(zeros.handedOut, ScenarioRunner::kMaxLineBytes + 8192) << "read only as far as the limit";
    EXPECT_NE(out.find("1: FAILED: the line is longer than 4096 bytes"), std::string::npos) << out;
}

// Every line is empty and so never meets the line limit; only the limit on the whole input can
// stop the run. That is 256 MiB, or 65536 blocks, so this test really reads that much.
TEST_F(ScenarioRunnerTest, EndlessEmptyLinesStopAtTheInputLimitAndSaySo) {
    EndlessLines lines;
    std::istream in(&lines);
    ScenarioRunner runner(hooks);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runner.runStream(in), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("FAILED: the scenario is longer than 268435456 bytes"), std::string::npos) << out;
}

TEST_F(ScenarioRunnerTest, ALineAtTheLimitRunsAndWindowsLineEndsAreRead) {
    // "wait 0.1 #" is 10 characters, and the padding brings the line to exactly 4096. The line end
    // added below doesn't count towards the limit, while one more x does and gets the line
    // refused.
    const std::string comment = "wait 0.1 #" + std::string(ScenarioRunner::kMaxLineBytes - 10, 'x');
    ASSERT_EQ(comment.size(), ScenarioRunner::kMaxLineBytes);
    EXPECT_EQ(run(comment + "\n"), 0);
    EXPECT_EQ(run(comment + "x\n"), 1);
    EXPECT_EQ(run("wait 0.1\r\nwait 0.1\r\n"), 0);
    EXPECT_EQ(run("wait 0.1"), 0) << "the last line needs no end";
}

TEST_F(ScenarioRunnerTest, AFrameThatFailsEndsItsLineAtOnce) {
    long frames = 0;
    hooks.afterFrame = [&frames](const std::vector<int>&) -> std::optional<std::string> {
        if (++frames == 3) return std::string("broken at the third frame");
        return std::nullopt;
    };
    ScenarioRunner runner(hooks);
    testing::internal::CaptureStdout();
    EXPECT_EQ(runner.runText("down 10 10\nmove 200 200 3600\n"), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(frames, 3) << "an hour's gesture stops where its frame failed";
    EXPECT_NE(out.find("2: FAILED: move 200 200 3600"), std::string::npos) << out;
    EXPECT_NE(out.find("broken at the third frame"), std::string::npos) << out;
}

// The reason doubles as the test's name, so reasons must still differ once their spaces and
// punctuation have been replaced.
struct RefusedLine {
    const char* why;
    const char* line;
};
void PrintTo(const RefusedLine& c, std::ostream* os) { *os << c.why; }

class ScenarioRunnerRefuses : public ScenarioRunnerTest, public ::testing::WithParamInterface<RefusedLine> {};

TEST_P(ScenarioRunnerRefuses, TheLine) { EXPECT_EQ(run(GetParam().line), 1) << GetParam().line; }

// Where a case needs a state first, its script sets it up: the unknown corner comes after a valid
// down, so it is the move that is refused. The # both starts comments and names fingers, which is
// why a negative finger has a case of its own.
INSTANTIATE_TEST_SUITE_P(
    Strictly, ScenarioRunnerRefuses,
    ::testing::Values(RefusedLine{"an empty script", ""}, RefusedLine{"only comments", "# nothing\n\n"},
                      RefusedLine{"a wait past an hour", "wait 1e300\n"}, RefusedLine{"a negative wait", "wait -1\n"},
                      RefusedLine{"a wait without seconds", "wait\n"}, RefusedLine{"extra words", "wait 1 2\n"},
                      RefusedLine{"a finger past the last", "down #99999999999 10 10\n"},
                      RefusedLine{"a negative finger, not a comment", "down #-7 10 10\n"},
                      RefusedLine{"a scene past the range", "expect scene 1e300\n"},
                      RefusedLine{"an opacity past 255", "expect opacity pad 256\n"},
                      RefusedLine{"a count that is no whole number", "expect count pad 1.5\n"},
                      RefusedLine{"a point without its y", "tap 10\n"},
                      RefusedLine{"words after a tap", "tap 10 10 twice\n"},
                      RefusedLine{"an unknown corner", "down 1 1\nmove 10 10 with middle\n"},
                      RefusedLine{"a key other than back", "key home\n"},
                      RefusedLine{"words after key back", "key back now\n"},
                      RefusedLine{"a scrub without a finger down", "scrub pad\n"},
                      RefusedLine{"an unknown command", "jump 3\n"}),
    [](const ::testing::TestParamInfo<RefusedLine>& info) {
        // Test names may hold only letters, digits and underscores, so "a wait past an hour"
        // becomes a_wait_past_an_hour. The cast is needed because isalnum is undefined for
        // negative char values.
        std::string name = info.param.why;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace

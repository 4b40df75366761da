/*
 * Plays a scenario by turning each command line into queued touches or keys, hook calls and ticks
 * of the Director, or into checks on the nodes now in the scene. Bytes go from readLine to
 * nextLine, which parses a line, looks up its handler and turns a returned Failure into the
 * printed report. runStream loops over the lines until an outcome, while begin and step hand
 * control back after each command. Handlers share fingers_, the last place sent for every finger
 * still down, and frameFailure_, which stops further frames until nextLine or waitForNetwork
 * reports it. A gesture on a held finger therefore needs an earlier down.
 */
#include "app/ScenarioRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "app/ScenarioLine.h"
#include "app/ScenarioTargets.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"

using engine::Director;
using engine::InputEvent;
using engine::Node;
using engine::Vec2;

namespace {
// Every frame advances the game by this much, however long it really took, so a scenario's seconds
// are game seconds. Only the network wait measures real time.
constexpr double kStep = 1.0 / 60;
constexpr double kDefaultGestureSeconds = 0.5;
constexpr double kDefaultScrubSeconds = 1.0;
constexpr double kScrubTurnSeconds = 0.5;  // one circle of a wiping finger
constexpr double kDefaultNetworkSeconds = 10;
// The node that move looks up when a line ends in "with CORNER".
constexpr const char* kDragImage = "drop_view";
constexpr long kMaxCount = 1000000;

// Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives 1 and 0.005 s gives 0. Gestures
// that need at least one frame raise the zero themselves.
long framesFor(double seconds) { return std::max(0L, std::lround(seconds / kStep)); }

// Where a target's gesture acts: the point itself, or the centre of the visible match drawn topmost.
std::optional<Vec2> pointOf(const ScenarioLine::Target& target, std::string& error) {
    if (target.point) return target.point;
    if (Node* node = scenario::topmostShown(target.nodes)) return scenario::centreOnScreen(node);
    // Two messages, so that a misspelt name can be told from a node that exists but is not shown.
    error = scenario::findNodes(target.nodes).empty() ? "no node matches " + target.nodes
                                                      : "no visible node matches " + target.nodes;
    return std::nullopt;
}

// The corner of a box named by `corner`, or nothing for an unknown name.
std::optional<Vec2> cornerOf(const engine::Rect& box, const std::string& corner) {
    // Screen y grows upwards here, so the top corners take the box's largest y.
    if (corner == "topleft") return Vec2{box.getMinX(), box.getMaxY()};
    if (corner == "topright") return Vec2{box.getMaxX(), box.getMaxY()};
    if (corner == "bottomleft") return Vec2{box.getMinX(), box.getMinY()};
    if (corner == "bottomright") return Vec2{box.getMaxX(), box.getMinY()};
    return std::nullopt;
}

// The two limits are kept apart so that the report can name the one that was passed. End means
// that no bytes were left, which differs from an empty line.
enum class LineRead { Line, End, LineTooLong, InputTooLong };

// One line without its end ("\n", or "\r\n"), counting what has been read so far.
LineRead readLine(std::streambuf& in, std::string& line, std::uint64_t& read) {
    line.clear();
    for (int c = in.sbumpc(); c != std::char_traits<char>::eof(); c = in.sbumpc()) {
        // The total counts line ends too, so a file of nothing but newlines also reaches the
        // limit.
        if (++read > ScenarioRunner::kMaxInputBytes) return LineRead::InputTooLong;
        if (c == '\n') return LineRead::Line;
        // Tested after the newline, so a line of exactly kMaxLineBytes passes and one more byte
        // fails. A '\r' before the newline still counts here, because nextLine removes it later.
        if (line.size() >= ScenarioRunner::kMaxLineBytes) return LineRead::LineTooLong;
        line.push_back(static_cast<char>(c));
    }
    // A last line without a newline still counts as a line; the call after it finds nothing and
    // returns End.
    return line.empty() ? LineRead::End : LineRead::Line;
}
}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioHooks hooks) : hooks_(std::move(hooks)) {}

// Maps a line's first word to its handler, built once on first use. A new command needs an entry
// here and a method that takes the ScenarioLine. It should read the whole line and call finish
// before it sends input, so that a faulty line leaves the game untouched.
const std::map<std::string, ScenarioRunner::Command>& ScenarioRunner::commands() {
    static const std::map<std::string, Command> table = {
        {"wait", &ScenarioRunner::wait},     {"tap", &ScenarioRunner::tap},
        {"drag", &ScenarioRunner::drag},     {"down", &ScenarioRunner::down},
        {"move", &ScenarioRunner::move},     {"up", &ScenarioRunner::up},
        {"scrub", &ScenarioRunner::scrub},   {"key", &ScenarioRunner::key},
        {"screenshot", &ScenarioRunner::screenshot}, {"expect", &ScenarioRunner::expect},
    };
    return table;
}

int ScenarioRunner::runFile(const std::string& path) {
    // With an error code the folder test does not throw. A path that cannot be examined counts as
    // no folder and goes on to the open below, which reports it.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "scenario: %s is a folder, not a scenario file\n", path.c_str());
        return 1;
    }
    // Binary mode keeps the bytes as they are on every platform, so the limits count real file
    // bytes; nextLine deals with '\r' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "scenario: cannot read %s\n", path.c_str());
        return 1;
    }
    return runStream(in);
}

int ScenarioRunner::runText(const std::string& text) {
    std::istringstream in(text);
    return runStream(in);
}

// Runs the input to its end in one call. Because source_ is then not begin's buffer, stepwise() is
// false and `wait network` blocks inside its handler instead of spreading over steps.
int ScenarioRunner::runStream(std::istream& in) {
    std::streambuf* source = in.rdbuf();
    if (!source) return 1;
    source_ = source;
    progress_ = {};
    Step step = Step::Running;
    while (step == Step::Running) step = nextLine();
    // The buffer belongs to the caller's stream, so the pointer must not outlive this call.
    source_ = nullptr;
    return step == Step::Passed ? 0 : 1;
}

void ScenarioRunner::begin(std::string text) {
    // The runner owns this stream because source_ points into its buffer across many steps.
    // Replacing it ends the old buffer, so source_ is set again at once.
    text_ = std::make_unique<std::istringstream>(std::move(text));
    source_ = text_->rdbuf();
    progress_ = {};
    network_.reset();
}

ScenarioRunner::Step ScenarioRunner::step() {
    // After the end source_ is null, so further calls repeat the outcome without reading or
    // ticking.
    if (!source_) return progress_.outcome;
    // While a wait is under way no new line is read, which keeps the commands in order.
    if (network_) return waitForNetwork();
    const Step step = nextLine();
    if (step != Step::Running && !network_) source_ = nullptr;
    return step;
}

// Records the failure for failure() and prints it whatever echo_ says. An empty `code` marks a
// line that was rejected while being read, so there is no command to show.
ScenarioRunner::Step ScenarioRunner::fail(int lineNo, const std::string& code, const std::string& seen) {
    if (code.empty()) {
        failure_ = "line " + std::to_string(lineNo) + ": " + seen;
        std::printf("%d: FAILED: %s\n", lineNo, seen.c_str());
    } else {
        failure_ = "line " + std::to_string(lineNo) + ": " + code + ": " + seen;
        std::printf("%d: FAILED: %s\n    seen: %s\n", lineNo, code.c_str(), seen.c_str());
    }
    progress_.outcome = Step::Failed;
    return Step::Failed;
}

// Runs at most one command a call. Blank lines and comments are passed over in the same call but
// still counted, so line numbers match the file.
ScenarioRunner::Step ScenarioRunner::nextLine() {
    for (std::string raw;;) {
        const LineRead got = readLine(*source_, raw, progress_.read);
        if (got == LineRead::End) break;
        const int lineNo = ++progress_.lineNo;
        if (got == LineRead::LineTooLong)
            return fail(lineNo, "", "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        if (got == LineRead::InputTooLong)
            return fail(lineNo, "", "the scenario is longer than " + std::to_string(kMaxInputBytes) + " bytes");
        // Must come before raw.back(), which needs at least one character.
        if (raw.empty()) continue;
        if (raw.back() == '\r') raw.pop_back();
        // Some editors put a UTF-8 byte order mark at the start of a file. Left in place it would
        // become part of the first command's name and make it unknown.
        if (lineNo == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        ScenarioLine line(raw);
        if (line.empty()) continue;
        if (echo_) {
            std::printf("%d: %s\n", lineNo, line.code().c_str());
            // Flushed before the command runs, so the line is already visible if the game hangs or
            // crashes in it.
            std::fflush(stdout);
        }
        // Kept for a stepwise network wait, which copies it and the line number to report a
        // failure that comes many steps later.
        progress_.code = line.code();
        const auto found = commands().find(line.command());
        Result failure = found == commands().end() ? Failure{"unknown command " + line.command()}
                                                   : (this->*(found->second))(line);
        // Gestures and waits return success even when a frame check failed while they ran; that
        // failure is taken up here. The exchange also empties frameFailure_, without which
        // tickFrames would run no more frames.
        if (!failure && frameFailure_) failure = Failure{*std::exchange(frameFailure_, std::nullopt)};
        if (failure) return fail(lineNo, line.code(), failure->seen);
        ++progress_.commandsRun;
        return Step::Running;
    }
    // An empty or fully commented-out scenario checks nothing, so it fails rather than passing.
    if (progress_.commandsRun == 0) {
        failure_ = "no commands in the scenario";
        std::printf("scenario: no commands in it\n");
        progress_.outcome = Step::Failed;
        return Step::Failed;
    }
    if (echo_) std::printf("scenario passed\n");
    progress_.outcome = Step::Passed;
    return Step::Passed;
}

// Carries on a wait that began in an earlier step. While requests are pending and time is left it
// runs one frame and returns. Otherwise the wait ends, as a failure on timeout, or with one last
// frame as in the blocking form in wait().
ScenarioRunner::Step ScenarioRunner::waitForNetwork() {
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - network_->start;
    // Without the hook the network counts as idle. A failed frame also ends the wait, so that it
    // is reported now and not at the time limit.
    const bool busy = hooks_.networkBusy && hooks_.networkBusy() && !frameFailure_;
    if (busy && spent.count() <= network_->limit) {
        tickFrames(1);
        return Step::Running;
    }
    // Taken out first, so that network_ is empty whichever way this ends and the next step reads a
    // line again.
    const NetworkWait waited = *std::exchange(network_, std::nullopt);
    std::optional<std::string> seen;
    if (busy) {
        std::ostringstream text;
        text << "the network was still busy after " << waited.limit << " s";
        seen = text.str();
    } else {
        tickFrames(1);
        if (frameFailure_) seen = *std::exchange(frameFailure_, std::nullopt);
    }
    if (!seen) return Step::Running;
    // Only step() leads here, and on this path it does not clear source_ itself; with it null,
    // later steps return the failed outcome.
    source_ = nullptr;
    return fail(waited.lineNo, waited.code, *seen);
}

// Once a frame has failed the line no more frames run: the line fails with what was seen
// then, and a long wait or gesture does not play on to its end.
void ScenarioRunner::tickFrames(long frames) {
    for (long i = 0; i < frames && !frameFailure_; ++i) {
        Director::getInstance()->tick(kStep);
        if (!hooks_.afterFrame) continue;
        // Gathered anew for each frame, in rising order of finger number. It reflects the touches
        // queued so far, so a finger released just before this frame is no longer listed.
        std::vector<int> held;
        for (const auto& [finger, at] : fingers_) held.push_back(finger);
        frameFailure_ = hooks_.afterFrame(held);
    }
}

// Queues one touch and keeps fingers_ in step with it. Handlers should send touches only through
// here, since up, move and scrub trust that map for which fingers are down and where.
void ScenarioRunner::sendTouch(int type, int finger, Vec2 at) {
    InputEvent e;
    e.type = static_cast<InputEvent::Type>(type);
    e.touchId = finger;
    e.location = at;
    Director::getInstance()->queueInput(e);
    if (e.type == InputEvent::Type::TouchEnded || e.type == InputEvent::Type::TouchCancelled)
        fingers_.erase(finger);
    else
        fingers_[finger] = at;
}

// An empty result means the finger is down and `at` holds its last place; on failure `at` is left
// unchanged.
ScenarioRunner::Result ScenarioRunner::heldFinger(int finger, Vec2& at) const {
    const auto held = fingers_.find(finger);
    if (held == fingers_.end()) return Failure{"finger #" + std::to_string(finger) + " is not down"};
    at = held->second;
    return std::nullopt;
}

void ScenarioRunner::glide(int finger, Vec2 from, const std::function<Vec2()>& aim, long frames) {
    // At least one move is sent, so a duration of 0 jumps straight to the aim.
    frames = std::max(1L, frames);
    for (long f = 1; f <= frames && !frameFailure_; ++f) {
        // Runs from 1/frames up to 1, so the last move lands on the aim. From x 100 to 400 in 30
        // frames, the first move goes to 110, the 15th to 250 and the last to 400.
        const float t = static_cast<float>(f) / static_cast<float>(frames);
        sendTouch(static_cast<int>(InputEvent::Type::TouchMoved), finger, from + (aim() - from) * t);
        tickFrames(1);
    }
}

ScenarioRunner::Result ScenarioRunner::wait(ScenarioLine& line) {
    std::string error;
    if (line.peek() == "network") {
        line.word();
        // A next word that is no number gives the default here and is then refused by finish as
        // left over.
        const auto limit = line.seconds(kDefaultNetworkSeconds, error);
        if (!limit || !line.finish(error)) return Failure{error};
        // The limit is in real seconds, since replies come in real time and not by the game's
        // clock.
        const auto start = std::chrono::steady_clock::now();
        if (stepwise()) {
            // The replies arrive between steps: step() runs the frames from here.
            network_ = NetworkWait{start, *limit, progress_.lineNo, progress_.code};
            return std::nullopt;
        }
        while (hooks_.networkBusy && hooks_.networkBusy() && !frameFailure_) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            if (spent.count() > *limit) {
                std::ostringstream seen;
                seen << "the network was still busy after " << *limit << " s";
                return Failure{seen.str()};
            }
            // Frames at their real pace, so the game's clock does not race ahead of the replies.
            std::this_thread::sleep_for(std::chrono::duration<double>(kStep));
            tickFrames(1);
        }
        tickFrames(1);
        return std::nullopt;
    }
    const auto seconds = line.seconds(0, error, true);
    if (!seconds || !line.finish(error)) return Failure{error};
    // `wait 0` is accepted and runs no frame.
    tickFrames(framesFor(*seconds));
    return std::nullopt;
}

ScenarioRunner::Result ScenarioRunner::tap(ScenarioLine& line) {
    std::string error;
    const auto target = line.target(error);
    if (!target || !line.finish(error)) return Failure{error};
    const auto at = pointOf(*target, error);
    if (!at) return Failure{error};
    // Both touches are queued before the one frame, so the tap takes a single frame and afterFrame
    // does not see finger 0 as held.
    sendTouch(static_cast<int>(InputEvent::Type::TouchBegan), 0, *at);
    sendTouch(static_cast<int>(InputEvent::Type::TouchEnded), 0, *at);
    tickFrames(1);
    return std::nullopt;
}

ScenarioRunner::Result ScenarioRunner::drag(ScenarioLine& line) {
    std::string error;
    const auto from = line.target(error);
    if (!from) return Failure{error};
    if (line.word() != std::optional<std::string>("to")) return Failure{"drag wants: drag TARGET to TARGET [SECONDS]"};
    const auto to = line.target(error);
    const auto seconds = to ? line.seconds(kDefaultGestureSeconds, error) : std::nullopt;
    if (!seconds || !line.finish(error)) return Failure{error};
    // Both ends are found before the finger goes down, so a missing end node fails the line
    // without leaving a touch behind. The end is also fixed here: a node that moves during the
    // drag is not followed.
    const auto start = pointOf(*from, error);
    const auto end = start ? pointOf(*to, error) : std::nullopt;
    if (!end) return Failure{error};
    sendTouch(static_cast<int>(InputEvent::Type::TouchBegan), 0, *start);
    glide(0, *start, [&] { return *end; }, framesFor(*seconds));
    // Sent even if a failed frame cut the glide short, so fingers_ does not keep finger 0.
    sendTouch(static_cast<int>(InputEvent::Type::TouchEnded), 0, *end);
    tickFrames(1);
    return std::nullopt;
}

ScenarioRunner::Result ScenarioRunner::down(ScenarioLine& line) {
    std::string error;
    const auto finger = line.finger(error);
    // Each part is read only if the one before it was valid, so `error` keeps the first complaint.
    const auto target = finger ? line.target(error) : std::nullopt;
    if (!target || !line.finish(error)) return Failure{error};
    const auto at = pointOf(*target, error);
    if (!at) return Failure{error};
    // The finger stays down after the line, ready for move, scrub and up.
    sendTouch(static_cast<int>(InputEvent::Type::TouchBegan), *finger, *at);
    tickFrames(1);
    return std::nullopt;
}

ScenarioRunner::Result ScenarioRunner::move(ScenarioLine& line) {
    std::string error;
    const auto finger = line.finger(error);
    const auto target = finger ? line.target(error) : std::nullopt;
    const auto seconds = target ? line.seconds(kDefaultGestureSeconds, error) : std::nullopt;
    if (!seconds) return Failure{error};
    std::optional<std::string> corner;
    if (line.peek() == "with") {
        line.word();
        corner = line.word();
        // The empty box only tests the name, so that the dereference of cornerOf in `aim` below
        // cannot meet an unknown corner.
        if (!corner || !cornerOf(engine::Rect{}, *corner))
            return Failure{"with wants a corner: topleft, topright, bottomleft or bottomright"};
    }
    if (!line.finish(error)) return Failure{error};
    Vec2 from;
    if (auto notDown = heldFinger(*finger, from)) return notDown;
    const auto centre = pointOf(*target, error);
    if (!centre) return Failure{error};
    // With a corner, the finger aims so that this corner of the drag image lands on the target,
    // read afresh every frame; without a drag image the offset is zero.
    auto aim = [&, finger = *finger]() -> Vec2 {
        if (!corner) return *centre;
        Node* image = scenario::topmostShown(kDragImage);
        if (!image) return *centre;
        // How far the corner lies from the finger. With the finger at (100, 100) and the corner at
        // (80, 130) the offset is (-20, 30). For a target at (300, 200) the finger aims at (320,
        // 170), which puts the corner on the target.
        const Vec2 offset = *cornerOf(scenario::boxOnScreen(image), *corner) - fingers_[finger];
        return *centre - offset;
    };
    glide(*finger, from, aim, framesFor(*seconds));
    return std::nullopt;
}

ScenarioRunner::Result ScenarioRunner::up(ScenarioLine& line) {
    std::string error;
    const auto finger = line.finger(error);
    if (!finger || !line.finish(error)) return Failure{error};
    Vec2 at;
    // Copies the place out, because sending TouchEnded erases the finger's entry. The finger lifts
    // where it was last sent.
    if (auto notDown = heldFinger(*finger, at)) return notDown;
    sendTouch(static_cast<int>(InputEvent::Type::TouchEnded), *finger, at);
    tickFrames(1);
    return std::nullopt;
}

ScenarioRunner::Result ScenarioRunner::scrub(ScenarioLine& line) {
    std::string error;
    const auto finger = line.finger(error);
    const auto target = finger ? line.target(error) : std::nullopt;
    const auto seconds = target ? line.seconds(kDefaultScrubSeconds, error) : std::nullopt;
    if (!seconds || !line.finish(error)) return Failure{error};
    Vec2 at;
    if (auto notDown = heldFinger(*finger, at)) return notDown;
    Vec2 centre;
    // Stays 0 for a plain point, where the finger sends a move to the same place every frame.
    float radius = 0;
    if (target->point) {
        centre = *target->point;
    } else {
        Node* node = scenario::topmostShown(target->nodes);
        if (!node) return Failure{"no visible node matches " + target->nodes};
        const engine::Rect box = scenario::boxOnScreen(node);
        centre = {box.getMidX(), box.getMidY()};
        // A quarter of the shorter side keeps the circle inside the node: a box of 200 by 120
        // gives a radius of 30.
        radius = std::min(box.size.width, box.size.height) / 4;
    }
    const long frames = std::max(1L, framesFor(*seconds));
    // The angle for one frame: with 1/60 s steps and 0.5 s a circle, 30 frames go round once, so
    // the default second makes two circles.
    const double turn = 2 * M_PI * kStep / kScrubTurnSeconds;
    // Starts at angle 0, so the first move jumps from where the finger was to the right-hand edge
    // of the circle. The finger is still down afterwards.
    for (long f = 0; f < frames && !frameFailure_; ++f) {
        const double angle = turn * static_cast<double>(f);
        const Vec2 p{centre.x + radius * static_cast<float>(std::cos(angle)),
                     centre.y + radius * static_cast<float>(std::sin(angle))};
        sendTouch(static_cast<int>(InputEvent::Type::TouchMoved), *finger, p);
        tickFrames(1);
    }
    return std::nullopt;
}

ScenarioRunner::Result ScenarioRunner::key(ScenarioLine& line) {
    std::string error;
    if (line.word() != std::optional<std::string>("back")) return Failure{"key knows only: key back"};
    if (!line.finish(error)) return Failure{error};
    InputEvent e;
    e.key = engine::KeyCode::Back;
    e.type = InputEvent::Type::KeyPressed;
    Director::getInstance()->queueInput(e);
    // The same event is sent again with only its type changed, so press and release carry the same
    // key and fall before the same frame.
    e.type = InputEvent::Type::KeyReleased;
    Director::getInstance()->queueInput(e);
    tickFrames(1);
    return std::nullopt;
}

ScenarioRunner::Result ScenarioRunner::screenshot(ScenarioLine& line) {
    std::string error;
    const auto file = line.word();
    if (!file) return Failure{"screenshot wants FILE.png"};
    if (!line.finish(error)) return Failure{error};
    // A run without a screenshot hook fails the line, so a missing picture does not go unnoticed.
    if (!hooks_.screenshot || !hooks_.screenshot(*file)) return Failure{"could not write " + *file};
    return std::nullopt;
}

// Runs no frames: it checks the state that the earlier commands left. A Failure holds only what
// was seen, since fail() prints the expectation itself.
ScenarioRunner::Result ScenarioRunner::expect(ScenarioLine& line) {
    std::string error;
    const auto kind = line.word();
    if (!kind) return Failure{"expect wants a kind and a value"};
    if (*kind == "scene") {
        const auto want = line.integer(0, 1000, "the scene", error);
        if (!want || !line.finish(error)) return Failure{error};
        // Without the hook the scene reads as 0.
        const int seen = hooks_.currentScene ? hooks_.currentScene() : 0;
        if (seen == *want) return std::nullopt;
        return Failure{"scene " + std::to_string(seen)};
    }
    if (*kind == "host" || *kind == "sound") {
        const auto name = line.word();
        const auto want = name ? line.integer(0, kMaxCount, "the count", error) : std::nullopt;
        if (!want || !line.finish(error)) return Failure{name ? error : "expect " + *kind + " wants NAME N"};
        // Stays empty when the hook is absent or the host keeps no record, so that even an
        // expected count of 0 fails there instead of passing by accident.
        std::optional<int> seen;
        if (*kind == "host" && hooks_.hostCalls) seen = hooks_.hostCalls(*name);
        if (*kind == "sound" && hooks_.soundStarts) seen = hooks_.soundStarts(*name);
        if (!seen) return Failure{"this run's " + *kind + " does not record its calls (expect " + *kind +
                                  " needs the recording " + *kind + ")"};
        if (*seen == *want) return std::nullopt;
        return Failure{*kind + " " + *name + " " + std::to_string(*seen)};
    }
    if (*kind == "visible" || *kind == "hidden" || *kind == "count" || *kind == "opacity" || *kind == "text")
        return expectTarget(*kind, line);
    return Failure{"unknown expectation " + *kind};
}

// The target is a single word naming nodes; the "X Y" form of the gestures does not apply here.
ScenarioRunner::Result ScenarioRunner::expectTarget(const std::string& kind, ScenarioLine& line) {
    std::string error;
    const auto target = line.word();
    if (!target) return Failure{"expect " + kind + " wants a target"};
    std::optional<long> want;
    std::string text;
    if (kind == "count") want = line.integer(0, kMaxCount, "the count", error);
    if (kind == "opacity") want = line.integer(0, 255, "the opacity", error);
    if ((kind == "count" || kind == "opacity") && !want) return Failure{error};
    // Takes all the remaining words joined by single blanks, so a text with two blanks in a row
    // cannot be matched. With no words left, the text must be empty.
    if (kind == "text") text = line.rest();
    if (!line.finish(error)) return Failure{error};

    const std::vector<Node*> found = scenario::findNodes(*target);
    // Holds when nothing matches at all, so it also covers nodes that have been removed.
    if (kind == "hidden") {
        for (Node* n : found)
            if (scenario::isShown(n)) return Failure{scenario::describe(n)};
        return std::nullopt;
    }
    if (kind == "count") {
        // Counts shown matches only, so `count 0` holds with no match as well as with hidden ones;
        // the failure text gives both numbers.
        long shown = 0;
        for (Node* n : found) shown += scenario::isShown(n) ? 1 : 0;
        if (shown == *want) return std::nullopt;
        return Failure{std::to_string(shown) + " visible of " + std::to_string(found.size())};
    }
    if (found.empty()) return Failure{"no node matches " + *target};
    // The checks below judge the last match alone, whether shown or not, so `visible` fails if
    // that one is hidden even when an earlier match is shown.
    Node* top = found.back();
    if (kind == "visible") return scenario::isShown(top) ? Result{} : Failure{scenario::describe(top)};
    if (kind == "opacity") return top->getOpacity() == *want ? Result{} : Failure{scenario::describe(top)};
    const auto seen = scenario::textOf(top);
    if (seen && *seen == text) return std::nullopt;
    return Failure{seen ? "text \"" + *seen + "\"" : scenario::describe(top) + " has no text"};
}

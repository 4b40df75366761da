#pragma once
// Plays a scenario: one command a line, run against the game on the manual clock at a
// fixed 1/60 s step. See the README for the command language. The runner is strict, as
// a test tool must be: an unknown word, a missing or extra word, or a number out of its
// range is an error with the line's number.
#include <chrono>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Math.h"

struct ScenarioHooks {
    std::function<bool(const std::string& path)> screenshot;
    // Calls of a host method so far; nothing when the host does not record them.
    std::function<std::optional<int>(const std::string& method)> hostCalls;
    std::function<int(const std::string& file)> soundStarts;
    std::function<int()> currentScene;
    // True while an HTTP request is in flight or its reply waits for delivery.
    std::function<bool()> networkBusy;
    // Checked after every frame with the fingers held down; a text fails the line.
    std::function<std::optional<std::string>(const std::vector<int>& heldFingers)> afterFrame;
};

class ScenarioLine;

class ScenarioRunner {
public:
    explicit ScenarioRunner(ScenarioHooks hooks);
    // 0 when every command ran and every expectation held, 1 otherwise. The input is read
    // a line at a time as it runs, never whole: a line longer than kMaxLineBytes or an input
    // longer than kMaxInputBytes fails, naming the limit (so `--script /dev/zero` ends at once).
    int runFile(const std::string& path);
    int runText(const std::string& text);
    int runStream(std::istream& in);

    static constexpr std::size_t kMaxLineBytes = 4096;
    // Far above any written scenario, and above the replay of a million monkey events.
    static constexpr std::uint64_t kMaxInputBytes = 256ull << 20;
    // Whether each command is printed as it runs (failures always are).
    void setEcho(bool echo) { echo_ = echo; }

    // The same scenario a line at a time, for a caller that must hand control back between
    // lines (the browser's frame loop): begin, then step until it is no longer Running. A
    // line's frames still run at the fixed step within its step; `wait network` runs one
    // frame a step, so the replies can arrive in between.
    enum class Step { Running, Passed, Failed };
    void begin(std::string text);
    Step step();
    // "line N: LINE: what was seen" once a scenario has failed; empty before.
    const std::string& failure() const { return failure_; }

private:
    struct Failure {
        std::string seen;
    };
    using Result = std::optional<Failure>;
    using Command = Result (ScenarioRunner::*)(ScenarioLine&);
    static const std::map<std::string, Command>& commands();

    Result wait(ScenarioLine& line);
    Result tap(ScenarioLine& line);
    Result drag(ScenarioLine& line);
    Result down(ScenarioLine& line);
    Result move(ScenarioLine& line);
    Result up(ScenarioLine& line);
    Result scrub(ScenarioLine& line);
    Result key(ScenarioLine& line);
    Result screenshot(ScenarioLine& line);
    Result expect(ScenarioLine& line);
    Result expectTarget(const std::string& kind, ScenarioLine& line);

    // Moves `finger` in a straight line from where it is, one move a frame; `aim` may
    // change from frame to frame.
    void glide(int finger, engine::Vec2 from, const std::function<engine::Vec2()>& aim, long frames);
    Result heldFinger(int finger, engine::Vec2& at) const;
    void tickFrames(long frames);
    void sendTouch(int type, int finger, engine::Vec2 at);

    struct Progress {
        int lineNo = 0;
        int commandsRun = 0;
        std::uint64_t read = 0;
        std::string code;  // the line running now
        Step outcome = Step::Running;
    };
    struct NetworkWait {
        std::chrono::steady_clock::time_point start;
        double limit = 0;
        int lineNo = 0;
        std::string code;
    };
    Step nextLine();
    Step fail(int lineNo, const std::string& code, const std::string& seen);
    Step waitForNetwork();
    bool stepwise() const { return text_ && source_ == text_->rdbuf(); }

    ScenarioHooks hooks_;
    bool echo_ = true;
    std::streambuf* source_ = nullptr;
    std::unique_ptr<std::istringstream> text_;  // begin's scenario
    Progress progress_;
    std::optional<NetworkWait> network_;  // stepwise `wait network` under way
    std::string failure_;
    std::map<int, engine::Vec2> fingers_;
    std::optional<std::string> frameFailure_;
};

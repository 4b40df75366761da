#pragma once
// A scenario in the page: fetched from the page's own site, then played with the same
// runner and language as a headless run, one line a browser frame (the frames of a line
// run at the fixed 1/60 s step, so a scenario plays the same as headless). Its end is one
// console line, "scenario passed" or "scenario failed: line N: ...".
#include <string>

#include "app/ScenarioRunner.h"

struct PageResult {
    bool done = false;
    bool passed = false;
    std::string message;
};

class ScenarioPlayer {
public:
    explicit ScenarioPlayer(ScenarioHooks hooks);
    // `url` is the scenario's full address on the page's site.
    void fetch(const std::string& url);
    // One browser frame.
    void frame();
    const PageResult& result() const { return result_; }

private:
    void finish(bool passed, const std::string& message);

    ScenarioRunner runner_;
    bool fetching_ = false;
    bool running_ = false;
    PageResult result_;
};

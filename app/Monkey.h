#pragma once
// A random player for the headless game: taps, drags, wipes, several fingers at once, the
// back key and short waits, aimed mostly at what is on screen. Each event is a few
// scenario lines, played by the scenario runner and appended to a replay file before it
// runs, so a crash or a broken invariant leaves a scenario that replays the run.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "engine/scene/Node.h"

struct MonkeyConfig {
    long events = 1000;
    std::uint32_t seed = 1;
    std::string replayFile;  // written as the run goes; removed when the run passes
    // Where the replay goes when Ctrl-C or SIGTERM ends the run: not a failure, but the
    // events so far can still be replayed. Empty: the replay is removed then too.
    std::string interruptedFile;
    // Before every event the parents' gate is asked for, unless it is open: every event
    // is played against it.
    bool atGate = false;
};

class Monkey {
public:
    // `hooks` as for a scenario; the monkey adds its own check after every frame.
    Monkey(MonkeyConfig config, ScenarioHooks hooks);
    // 0 when every event ran and every invariant held, 1 otherwise; 128 + the signal's
    // number when Ctrl-C (SIGINT) or SIGTERM ended the run between two events.
    int run();

private:
    std::vector<std::string> nextEvent();
    std::string somewhere();
    // Nothing may leave the game while the monkey plays: the parents' gate holds.
    std::optional<std::string> checkGateHeld();
    std::string point(float x, float y) const;
    double between(double low, double high);
    bool chance(double p);

    MonkeyConfig config_;
    ScenarioHooks hooks_;
    std::mt19937 random_;
    // How the parents' gate fared, for the closing line.
    engine::WeakPtr<engine::Node> lastGate_;
    long gateOpenings_ = 0;
    bool gatePassed_ = false;
    int gateMostKeys_ = 0;
};

// The game's invariants, checked after every frame of a monkey run: the first one broken,
// or nothing. `heldFingers` are the fingers the player holds down.
std::optional<std::string> checkGameInvariants(const std::vector<int>& heldFingers);

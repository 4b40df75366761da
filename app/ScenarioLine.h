#pragma once
// Reads the words of one scenario line in order, each with its own rule, so every command
// checks its arguments the same way: numbers in range, a finger "#N", a target, nothing left over.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

class ScenarioLine {
public:
    // Splits the line at blanks; '#' starts a comment except where it names a finger.
    explicit ScenarioLine(const std::string& text);

    bool empty() const { return words_.empty(); }
    const std::string& command() const { return words_[0]; }
    // The line as read, comment removed.
    std::string code() const;

    bool atEnd() const { return next_ >= words_.size(); }
    // The next word, or "" at the end.
    std::string peek() const { return atEnd() ? std::string() : words_[next_]; }
    std::optional<std::string> word();
    // Every word left, joined by single blanks.
    std::string rest();

    // "#N" (0 to kMaxFinger) if the next word starts with '#'; 0 when there is none.
    std::optional<int> finger(std::string& error);
    // A whole number within [low, high].
    std::optional<long> integer(long low, long high, const char* what, std::string& error);
    // SECONDS within [0, kMaxSeconds]; `fallback` when the next word is no number.
    std::optional<double> seconds(double fallback, std::string& error, bool required = false);
    // A target: "X Y" in window points, or a node's name, path or @picture.
    struct Target {
        std::optional<engine::Vec2> point;
        std::string nodes;
    };
    std::optional<Target> target(std::string& error);
    // Fails on words left over.
    bool finish(std::string& error) const;

    static constexpr int kMaxFinger = 15;
    static constexpr double kMaxSeconds = 3600;
    static constexpr double kMaxCoordinate = 100000;

private:
    std::vector<std::string> words_;
    std::size_t next_ = 1;
};

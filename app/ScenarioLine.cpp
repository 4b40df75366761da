/*
 * Splits a scenario line into words once, then hands them out from left to right through the
 * shared position next_. A reader moves the position when it accepts words; on an error it fills
 * in the message and leaves the position alone. Calling finish last reports words that no reader
 * took.
 */
#include "app/ScenarioLine.h"

#include <cmath>
#include <sstream>

namespace {

std::optional<double> number(const std::string& s) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        // stod stops at the first character it cannot use and also accepts "inf" and "nan", so
        // "3px" and those two are refused here.
        if (used != s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;  // not a number, or past a double's range
    }
}

// After down, move, up and scrub, "#..." is the finger (and a bad one is an error), not a comment.
bool namesFinger(const std::vector<std::string>& before, const std::string& word) {
    // Just the second word can be a finger, and a lone "#" is still a comment. In "down #1 #2" the
    // "#2" starts a comment.
    if (before.size() != 1 || word.size() < 2) return false;
    const std::string& c = before[0];
    return c == "down" || c == "move" || c == "up" || c == "scrub";
}

}  // namespace

ScenarioLine::ScenarioLine(const std::string& text) {
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        // A "#" inside a word, as in "a#b", does not start a comment.
        if (w[0] == '#' && !namesFinger(words_, w)) break;
        words_.push_back(w);
    }
}

// Joins all the words whatever the position, so comments and extra blanks are gone.
std::string ScenarioLine::code() const {
    std::string joined;
    for (const std::string& w : words_) joined += (joined.empty() ? "" : " ") + w;
    return joined;
}

std::optional<std::string> ScenarioLine::word() {
    if (atEnd()) return std::nullopt;
    return words_[next_++];
}

std::string ScenarioLine::rest() {
    std::string joined;
    while (!atEnd()) joined += (joined.empty() ? "" : " ") + words_[next_++];
    return joined;
}

std::optional<int> ScenarioLine::finger(std::string& error) {
    // Without a "#" word it is finger 0 and nothing is taken: "down 100 200" keeps both numbers
    // for the target.
    if (atEnd() || words_[next_][0] != '#') return 0;
    const std::string digits = words_[next_].substr(1);
    // At most three digits, so stoi below can neither throw nor overflow.
    const bool whole = !digits.empty() && digits.size() <= 3 && digits.find_first_not_of("0123456789") == std::string::npos;
    if (!whole || std::stoi(digits) > kMaxFinger) {
        error = "bad finger " + words_[next_] + " (fingers are #0 to #" + std::to_string(kMaxFinger) + ")";
        return std::nullopt;
    }
    ++next_;
    return std::stoi(digits);
}

std::optional<long> ScenarioLine::integer(long low, long high, const char* what, std::string& error) {
    const std::string w = peek();
    const auto v = number(w);
    // The word is read as a double, so "3.0" and "1e3" pass as 3 and 1000, while 2.5 is refused.
    if (!v || *v != std::floor(*v) || *v < static_cast<double>(low) || *v > static_cast<double>(high)) {
        error = std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + (w.empty() ? "" : ", not " + w);
        return std::nullopt;
    }
    ++next_;
    return static_cast<long>(*v);
}

std::optional<double> ScenarioLine::seconds(double fallback, std::string& error, bool required) {
    const std::string w = peek();
    const auto v = number(w);
    if (!v) {
        // The word "with" is not taken, so the next reader still finds it.
        if (!required && (w.empty() || w == "with")) return fallback;
        error = "SECONDS must be a number" + (w.empty() ? std::string() : ", not " + w);
        return std::nullopt;
    }
    if (*v < 0 || *v > kMaxSeconds) {
        error = "SECONDS must lie between 0 and " + std::to_string(static_cast<int>(kMaxSeconds)) + ", not " + w;
        return std::nullopt;
    }
    ++next_;
    return *v;
}

std::optional<ScenarioLine::Target> ScenarioLine::target(std::string& error) {
    if (atEnd()) {
        error = "a target is missing";
        return std::nullopt;
    }
    // A first word that reads as a number makes the target a point, so "120 abc" is an error and
    // not a name.
    const auto x = number(words_[next_]);
    if (x) {
        const auto y = next_ + 1 < words_.size() ? number(words_[next_ + 1]) : std::nullopt;
        if (!y || std::abs(*x) > kMaxCoordinate || std::abs(*y) > kMaxCoordinate) {
            error = "a point is X Y, each within " + std::to_string(static_cast<int>(kMaxCoordinate));
            return std::nullopt;
        }
        next_ += 2;
        return Target{engine::Vec2{static_cast<float>(*x), static_cast<float>(*y)}, {}};
    }
    return Target{std::nullopt, words_[next_++]};
}

bool ScenarioLine::finish(std::string& error) const {
    if (atEnd()) return true;
    std::string left;
    for (std::size_t i = next_; i < words_.size(); ++i) left += (left.empty() ? "" : " ") + words_[i];
    error = "extra words: " + left;
    return false;
}

#include "app/ScenarioRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

using engine::Director;
using engine::InputEvent;
using engine::Node;
using engine::Vec2;

namespace {
constexpr double kStep = 1.0 / 60;
constexpr double kDefaultGestureSeconds = 0.5;

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/')) parts.push_back(part);
    return parts;
}

std::optional<double> number(const std::string& s) {
    try {
        std::size_t used = 0;
        const double v = std::stod(s, &used);
        if (used != s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

bool isFingerWord(const std::vector<std::string>& words, std::size_t i) {
    if (i != 1 || (words[0] != "down" && words[0] != "move" && words[0] != "up")) return false;
    const std::string& w = words[i];
    return w.size() > 1 && w.find_first_not_of("0123456789", 1) == std::string::npos;
}

// '#' starts a comment, except as the finger number right after down, move or up.
std::vector<std::string> withoutComment(std::vector<std::string> words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i][0] == '#' && !isFingerWord(words, i)) {
            words.resize(i);
            break;
        }
    }
    return words;
}

long framesFor(double seconds) { return std::max(0L, std::lround(seconds / kStep)); }

bool matchesName(const Node* node, const std::string& pattern) { return pattern == "*" || node->getName() == pattern; }

// The path's last part names the node, the earlier parts its nearest ancestors.
bool matchesPath(const Node* node, const std::vector<std::string>& parts) {
    const Node* n = node;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!n || !matchesName(n, *it)) return false;
        n = n->getParent();
    }
    return true;
}

// A menu item counts as showing its normal picture; its own picture sprites then don't count twice.
bool showsPicture(const Node* node, const std::string& picture) {
    if (const auto* item = dynamic_cast<const engine::MenuItemImage*>(node)) return item->getPictureName() == picture;
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getPictureName() == picture &&
           !dynamic_cast<const engine::MenuItemImage*>(sprite->getParent());
}

void collect(Node* node, const std::function<bool(const Node*)>& matches, std::vector<Node*>& out) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], matches, out);
    if (matches(node)) out.push_back(node);
    for (; i < children.size(); ++i) collect(children[i], matches, out);
}

std::string describe(const Node* node) {
    if (!node) return "nothing";
    std::ostringstream out;
    out << '"' << node->getName() << "\" at (" << node->getPositionX() << ", " << node->getPositionY() << ")"
        << (ScenarioRunner::isShown(node) ? " visible" : " hidden") << " opacity " << int(node->getOpacity());
    return out.str();
}

std::optional<std::string> textOf(const Node* node) {
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
    if (const auto* label = dynamic_cast<const engine::BitmapLabel*>(node)) return label->getString();
    return std::nullopt;
}
}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioHooks hooks) : hooks_(std::move(hooks)) {}

std::vector<Node*> ScenarioRunner::findNodes(const std::string& target) {
    std::vector<Node*> found;
    Node* root = Director::getInstance()->getRunningScene();
    if (!root || target.empty()) return found;
    if (target[0] == '@') {
        const std::string picture = target.substr(1);
        collect(root, [&](const Node* n) { return showsPicture(n, picture); }, found);
    } else {
        const std::vector<std::string> parts = splitPath(target);
        collect(root, [&](const Node* n) { return matchesPath(n, parts); }, found);
    }
    return found;
}

bool ScenarioRunner::isShown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Vec2 ScenarioRunner::centreOnScreen(const Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const engine::Rect world = node->getParent() ? node->getParent()->getNodeToWorldTransform().applyToRect(box) : box;
    return {world.getMidX(), world.getMidY()};
}

int ScenarioRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "scenario: cannot read %s\n", path.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    return runText(text.str());
}

int ScenarioRunner::runText(const std::string& text) {
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        const std::vector<std::string> words = withoutComment(splitWords(line));
        std::string code;
        for (const std::string& w : words) code += (code.empty() ? "" : " ") + w;
        if (words.empty()) continue;
        if (echo_) {
            std::printf("%d: %s\n", lineNo, code.c_str());
            std::fflush(stdout);
        }
        if (auto failure = runCommand(words)) {
            std::printf("%d: FAILED: %s\n    seen: %s\n", lineNo, code.c_str(), failure->seen.c_str());
            return 1;
        }
    }
    if (echo_) std::printf("scenario passed\n");
    return 0;
}

void ScenarioRunner::tickFrames(long frames) {
    for (long i = 0; i < frames; ++i) Director::getInstance()->tick(kStep);
}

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

int ScenarioRunner::fingerOf(const std::vector<std::string>& words, std::size_t& i) {
    if (i < words.size() && words[i].size() > 1 && words[i][0] == '#') {
        if (auto n = number(words[i].substr(1))) {
            ++i;
            return static_cast<int>(*n);
        }
    }
    return 0;
}

std::optional<Vec2> ScenarioRunner::gesturePoint(const std::vector<std::string>& words, std::size_t& i,
                                                 std::string& error) {
    if (i >= words.size()) {
        error = "a target is missing";
        return std::nullopt;
    }
    if (i + 1 < words.size()) {
        auto x = number(words[i]);
        auto y = number(words[i + 1]);
        if (x && y) {
            i += 2;
            return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
        }
    }
    const std::string target = words[i++];
    const std::vector<Node*> found = findNodes(target);
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (isShown(*it)) return centreOnScreen(*it);
    error = found.empty() ? "no node matches " + target : "no visible node matches " + target;
    return std::nullopt;
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::runCommand(const std::vector<std::string>& words) {
    const std::string& cmd = words[0];
    std::string error;
    std::size_t i = 1;
    using T = InputEvent::Type;
    if (cmd == "wait") {
        auto seconds = words.size() == 2 ? number(words[1]) : std::nullopt;
        if (!seconds || *seconds < 0) return Failure{"wait wants SECONDS"};
        tickFrames(framesFor(*seconds));
        return std::nullopt;
    }
    if (cmd == "tap") {
        auto at = gesturePoint(words, i, error);
        if (!at) return Failure{error};
        sendTouch(static_cast<int>(T::TouchBegan), 0, *at);
        sendTouch(static_cast<int>(T::TouchEnded), 0, *at);
        tickFrames(1);
        return std::nullopt;
    }
    if (cmd == "drag" || cmd == "move") {
        const int finger = cmd == "move" ? fingerOf(words, i) : 0;
        std::optional<Vec2> from;
        if (cmd == "drag") {
            from = gesturePoint(words, i, error);
            if (!from) return Failure{error};
            if (i >= words.size() || words[i] != "to") return Failure{"drag wants: drag TARGET to TARGET [SECONDS]"};
            ++i;
        } else {
            auto held = fingers_.find(finger);
            if (held == fingers_.end()) return Failure{"finger #" + std::to_string(finger) + " is not down"};
            from = held->second;
        }
        auto to = gesturePoint(words, i, error);
        if (!to) return Failure{error};
        double seconds = kDefaultGestureSeconds;
        if (i < words.size()) {
            auto s = number(words[i]);
            if (!s || *s < 0) return Failure{"SECONDS must be a number, not " + words[i]};
            seconds = *s;
        }
        const long frames = std::max(1L, framesFor(seconds));
        if (cmd == "drag") sendTouch(static_cast<int>(T::TouchBegan), finger, *from);
        for (long f = 1; f <= frames; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(frames);
            sendTouch(static_cast<int>(T::TouchMoved), finger, *from + (*to - *from) * t);
            tickFrames(1);
        }
        if (cmd == "drag") {
            sendTouch(static_cast<int>(T::TouchEnded), finger, *to);
            tickFrames(1);
        }
        return std::nullopt;
    }
    if (cmd == "down") {
        const int finger = fingerOf(words, i);
        auto at = gesturePoint(words, i, error);
        if (!at) return Failure{error};
        sendTouch(static_cast<int>(T::TouchBegan), finger, *at);
        tickFrames(1);
        return std::nullopt;
    }
    if (cmd == "up") {
        const int finger = fingerOf(words, i);
        auto held = fingers_.find(finger);
        if (held == fingers_.end()) return Failure{"finger #" + std::to_string(finger) + " is not down"};
        sendTouch(static_cast<int>(T::TouchEnded), finger, held->second);
        tickFrames(1);
        return std::nullopt;
    }
    if (cmd == "key") {
        if (words.size() != 2 || words[1] != "back") return Failure{"key knows only: key back"};
        InputEvent e;
        e.key = engine::KeyCode::Back;
        e.type = T::KeyPressed;
        Director::getInstance()->queueInput(e);
        e.type = T::KeyReleased;
        Director::getInstance()->queueInput(e);
        tickFrames(1);
        return std::nullopt;
    }
    if (cmd == "screenshot") {
        if (words.size() != 2) return Failure{"screenshot wants FILE.png"};
        if (!hooks_.screenshot || !hooks_.screenshot(words[1])) return Failure{"could not write " + words[1]};
        return std::nullopt;
    }
    if (cmd == "expect") return expect(words);
    return Failure{"unknown command " + cmd};
}

std::optional<ScenarioRunner::Failure> ScenarioRunner::expect(const std::vector<std::string>& words) {
    if (words.size() < 3) return Failure{"expect wants a kind and a value"};
    const std::string& kind = words[1];
    auto wantNumber = [&](std::size_t at) { return at < words.size() ? number(words[at]) : std::nullopt; };

    if (kind == "scene" || kind == "host" || kind == "sound") {
        const std::size_t valueAt = kind == "scene" ? 2 : 3;
        auto want = wantNumber(valueAt);
        if (!want || words.size() != valueAt + 1) return Failure{"expect " + kind + " wants a number"};
        int seen = 0;
        if (kind == "scene") seen = hooks_.currentScene ? hooks_.currentScene() : 0;
        if (kind == "host") seen = hooks_.hostCalls ? hooks_.hostCalls(words[2]) : 0;
        if (kind == "sound") seen = hooks_.soundStarts ? hooks_.soundStarts(words[2]) : 0;
        if (seen == static_cast<int>(*want)) return std::nullopt;
        return Failure{kind + " " + (kind == "scene" ? "" : words[2] + " ") + std::to_string(seen)};
    }

    const std::string& target = words[2];
    const std::vector<Node*> found = findNodes(target);
    if (kind == "hidden") {
        for (Node* n : found)
            if (isShown(n)) return Failure{describe(n)};
        return std::nullopt;
    }
    if (kind == "count") {
        auto want = wantNumber(3);
        if (!want) return Failure{"expect count wants TARGET N"};
        long shown = 0;
        for (Node* n : found) shown += isShown(n) ? 1 : 0;
        if (shown == static_cast<long>(*want)) return std::nullopt;
        return Failure{std::to_string(shown) + " visible of " + std::to_string(found.size())};
    }
    if (found.empty()) return Failure{"no node matches " + target};
    Node* top = found.back();
    if (kind == "visible") {
        if (isShown(top)) return std::nullopt;
        return Failure{describe(top)};
    }
    if (kind == "opacity") {
        auto want = wantNumber(3);
        if (!want) return Failure{"expect opacity wants TARGET N"};
        if (top->getOpacity() == static_cast<int>(*want)) return std::nullopt;
        return Failure{describe(top)};
    }
    if (kind == "text") {
        std::string want;
        for (std::size_t w = 3; w < words.size(); ++w) want += (w > 3 ? " " : "") + words[w];
        auto seen = textOf(top);
        if (seen && *seen == want) return std::nullopt;
        return Failure{seen ? "text \"" + *seen + "\"" : describe(top) + " has no text"};
    }
    return Failure{"unknown expectation " + kind};
}

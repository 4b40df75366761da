#pragma once
// Plays a scenario: one command a line, run against the game on the manual clock at a
// fixed 1/60 s step. See the README for the command language.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class Node;
}

struct ScenarioHooks {
    std::function<bool(const std::string& path)> screenshot;
    std::function<int(const std::string& method)> hostCalls;
    std::function<int(const std::string& file)> soundStarts;
    std::function<int()> currentScene;
};

class ScenarioRunner {
public:
    explicit ScenarioRunner(ScenarioHooks hooks);
    // 0 when every command ran and every expectation held, 1 otherwise.
    int runFile(const std::string& path);
    int runText(const std::string& text);
    // Whether each command is printed as it runs (failures always are).
    void setEcho(bool echo) { echo_ = echo; }

    // Nodes on screen that match a target (name, path "a/*/c", or "@picture.png"), in
    // drawing order: the last one is drawn topmost.
    static std::vector<engine::Node*> findNodes(const std::string& target);
    static bool isShown(const engine::Node* node);
    static engine::Vec2 centreOnScreen(const engine::Node* node);

private:
    struct Failure {
        std::string seen;
    };
    std::optional<Failure> runCommand(const std::vector<std::string>& words);
    std::optional<Failure> expect(const std::vector<std::string>& words);
    // Reads a target starting at words[i]; advances i past it.
    std::optional<engine::Vec2> gesturePoint(const std::vector<std::string>& words, std::size_t& i, std::string& error);
    int fingerOf(const std::vector<std::string>& words, std::size_t& i);
    void tickFrames(long frames);
    void sendTouch(int type, int finger, engine::Vec2 at);

    ScenarioHooks hooks_;
    bool echo_ = true;
    std::map<int, engine::Vec2> fingers_;
};

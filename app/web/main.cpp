// The game in a web page: the page's address gives the options, the browser's frames run
// the game (or a scenario), and window.coneKitchen (index.html) reads the state below.
#include <emscripten/emscripten.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "app/ScenarioTargets.h"
#include "app/SessionHooks.h"
#include "app/UrlOptions.h"
#include "app/web/PageText.h"
#include "app/web/ScenarioPlayer.h"
#include "app/web/WebSession.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/frame/TovoScreenManager.h"

namespace {

// Where a scenario's screenshots go in the page's file system; coneKitchen.file reads them.
constexpr const char* kScreenshotFolder = "/shots";

// The one running game of the page, for the page's calls below.
struct PageGame {
    WebSession session;
    std::unique_ptr<ScenarioPlayer> scenario;
    PageResult refused;  // options the page cannot start with
    std::string resultJson;
    std::string statsJson;
    std::string layoutJson;
};

PageGame& game() {
    static PageGame* instance = new PageGame;  // lives as long as the page: never destroyed
    return *instance;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The page cannot start as asked: the console says so, and so does a scenario's result.
void refuse(const std::string& why, bool scenarioAsked) {
    std::fprintf(stderr, "%s\n", why.c_str());
    game().refused = {true, false, why};
    if (scenarioAsked) std::printf("scenario failed: %s\n", why.c_str());
}

void appendBox(std::ostringstream& json, const engine::Rect& r) {
    json << "{\"x\":" << r.getMinX() << ",\"y\":" << r.getMinY() << ",\"width\":" << r.size.width
         << ",\"height\":" << r.size.height << "}";
}

bool asksForScenario(const std::string& query) {
    return query.find("?script=") != std::string::npos || query.find("&script=") != std::string::npos;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int cone_scene() { return TovoScreenManager::getInstance()->getCurrentScene(); }

// {"done":…,"passed":…,"message":"…"}: the scenario's end, or the refusal of the options.
EMSCRIPTEN_KEEPALIVE const char* cone_result() {
    PageGame& g = game();
    const PageResult& r = g.refused.done || !g.scenario ? g.refused : g.scenario->result();
    g.resultJson = std::string("{\"done\":") + (r.done ? "true" : "false") + ",\"passed\":" + (r.passed ? "true" : "false") +
                   ",\"message\":" + jsonString(r.message) + "}";
    return g.resultJson.c_str();
}

// {"frames":N,"meanMs":…,"p95Ms":…,"workMeanMs":…,"workP95Ms":…,"webgl":1|2}
EMSCRIPTEN_KEEPALIVE const char* cone_frame_stats() {
    PageGame& g = game();
    const engine::web::FrameStats stats = g.session.platform().frameStats();
    std::ostringstream json;
    json << "{\"frames\":" << stats.frames << ",\"meanMs\":" << stats.meanMs << ",\"p95Ms\":" << stats.p95Ms
         << ",\"workMeanMs\":" << stats.workMeanMs << ",\"workP95Ms\":" << stats.workP95Ms
         << ",\"webgl\":" << g.session.platform().webGlVersion() << "}";
    g.statsJson = json.str();
    return g.statsJson.c_str();
}

// {"window":{"width":W,"height":H},"safe":{"x":…,"y":…,"width":…,"height":…}}: the window
// and its safe area, in window points (y up).
EMSCRIPTEN_KEEPALIVE const char* cone_safe_area() {
    const engine::Director* director = engine::Director::getInstance();
    std::ostringstream json;
    json << "{\"window\":{\"width\":" << director->getWinSize().width << ",\"height\":" << director->getWinSize().height
         << "},\"safe\":";
    appendBox(json, director->getSafeRect());
    json << "}";
    game().layoutJson = json.str();
    return game().layoutJson.c_str();
}

// [{"x":…,"y":…,"width":…,"height":…,"shown":true|false[,"text":"…"]}, …]: every node a
// scenario's TARGET names (a name, a path, "@picture.png"), in drawing order, in window points
// (y up), with the text of a label.
EMSCRIPTEN_KEEPALIVE const char* cone_boxes(const char* target) {
    std::ostringstream json;
    json << "[";
    bool first = true;
    for (const engine::Node* node : scenario::findNodes(target ? target : "")) {
        if (!first) json << ",";
        first = false;
        const engine::Rect box = scenario::boxOnScreen(node);
        json << "{\"x\":" << box.getMinX() << ",\"y\":" << box.getMinY() << ",\"width\":" << box.size.width
             << ",\"height\":" << box.size.height << ",\"shown\":" << (scenario::isShown(node) ? "true" : "false");
        if (const auto text = scenario::textOf(node)) json << ",\"text\":" << jsonString(*text);
        json << "}";
    }
    json << "]";
    game().layoutJson = json.str();
    return game().layoutJson.c_str();
}

}  // extern "C"

int main() {
    const std::string query = page::query();
    const ParseResult parsed = parseUrlOptions(query);
    if (!parsed.ok()) {
        refuse(parsed.error, asksForScenario(query));
        return 0;
    }
    const Options& options = *parsed.options;
    if (options.script) {
        if (const std::string bad = checkSitePath(*options.script); !bad.empty()) {
            refuse("cone-kitchen: " + bad, true);
            return 0;
        }
    }
    engine::setVerboseLogging(options.verbose);
    mkdir(kScreenshotFolder, 0755);
    chdir(kScreenshotFolder);

    WebSessionConfig config;
    config.mute = options.mute;
    if (options.appListUrl) config.appListUrl = *options.appListUrl;
    // A scenario plays the same every time; a player gets a new game each visit.
    config.seed = options.seed ? *options.seed
                  : options.script ? 1
                                   : static_cast<std::uint32_t>(emscripten_get_now() * 1000.0);
    config.startScene = options.startScene.value_or(0);

    PageGame& g = game();
    std::string error;
    if (!g.session.start(config, &error)) {
        refuse("cone-kitchen: " + error, options.script.has_value());
        return 0;
    }
    if (!options.script) {
        g.session.platform().runLoop();
        return 0;
    }
    g.scenario = std::make_unique<ScenarioPlayer>(scenarioHooksFor(g.session));
    g.scenario->fetch(page::siteRoot() + *options.script);
    g.session.platform().runLoop([](double) { game().scenario->frame(); });
    return 0;
}

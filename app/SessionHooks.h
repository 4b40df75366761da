#pragma once
// What the scenario runner and the monkey see of a running session: the same for the
// desktop's session and the page's, which both offer platform(), recordingHost() (null with
// a real host) and soundStarts().
#include <optional>
#include <string>

#include "app/ScenarioRunner.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "game/frame/TovoScreenManager.h"
#include "host/recording/RecordingHost.h"

template <typename Session>
ScenarioHooks scenarioHooksFor(Session& session) {
    ScenarioHooks hooks;
    hooks.screenshot = [&session](const std::string& path) {
        engine::Director::getInstance()->drawScene();
        return session.platform().screenshot(path);
    };
    hooks.hostCalls = [&session](const std::string& method) -> std::optional<int> {
        if (!session.recordingHost()) return std::nullopt;
        return session.recordingHost()->count(method);
    };
    hooks.networkBusy = [] { return engine::HttpClient::getInstance()->hasWork(); };
    hooks.soundStarts = [&session](const std::string& file) { return session.soundStarts(file); };
    hooks.currentScene = [] { return TovoScreenManager::getInstance()->getCurrentScene(); };
    return hooks;
}

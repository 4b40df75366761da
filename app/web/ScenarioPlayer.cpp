/*
 * Plays a fetched scenario from the browser's frame callback. fetch sends the request, frame
 * delivers replies until it is answered and then takes one runner step per call, and finish stores
 * and prints the outcome.
 */
#include "app/web/ScenarioPlayer.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"

ScenarioPlayer::ScenarioPlayer(ScenarioHooks hooks) : runner_(std::move(hooks)) { runner_.setEcho(false); }

void ScenarioPlayer::fetch(const std::string& url) {
    fetching_ = true;
    engine::HttpRequest request;
    request.url = url;
    request.tag = "scenario";
    // The callback holds this, so the player must stay in place until the reply comes.
    request.onReply = [this](const engine::HttpResponse& reply) {
        fetching_ = false;
        // running_ stays false here, so later frames do nothing.
        if (!reply.succeeded) return finish(false, "cannot fetch the scenario " + reply.url + ": " + reply.errorText);
        runner_.begin(reply.bodyText());
        running_ = true;
    };
    engine::HttpClient::getInstance()->send(std::move(request));
}

void ScenarioPlayer::frame() {
    // Until the scenario arrives the game's clock stands still, as a headless run starts
    // its first line on the launch's first frame.
    if (fetching_) {
        engine::HttpClient::getInstance()->deliverReplies();
        engine::Director::getInstance()->drawScene();
        return;
    }
    if (!running_) return;
    const ScenarioRunner::Step step = runner_.step();
    if (step == ScenarioRunner::Step::Running) return;
    // Cleared first, so the runner is not stepped again after its end.
    running_ = false;
    finish(step == ScenarioRunner::Step::Passed, runner_.failure());
}

void ScenarioPlayer::finish(bool passed, const std::string& message) {
    result_ = {true, passed, message};
    if (passed) std::printf("scenario passed\n");
    else std::printf("scenario failed: %s\n", message.c_str());
    std::fflush(stdout);
}

/*
 * Queues GET requests for a transport and brings the replies back to the main thread. send()
 * checks the scheme, stores a job and wakes the transport; finish() queues the reply, and
 * deliverReplies(), called through the director's pump, runs the handlers. The queues, settings
 * and counters are shared under mutex_, while pump_ is not, so send() and detachFromFrame() belong
 * on the same thread.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpTransportSupport.h"

namespace engine {
namespace {

// The scheme is checked before a transport sees the URL, so a refused one never makes a request.
bool isFetchable(const std::string& url, std::string* scheme) {
    const auto colon = url.find("://");
    std::string lower = url.substr(0, colon == std::string::npos ? 0 : colon);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    *scheme = lower;
    return lower == "http" || lower == "https";
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    // A static object, unlike the other singletons: its destructor stops the worker at exit.
    static HttpClient instance;
    return &instance;
}

void HttpClient::setSettings(const Settings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

HttpClient::Settings HttpClient::getSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void HttpClient::detachFromFrame() {
    if (pump_ != 0) Director::getInstance()->removeReplyPump(pump_);
    pump_ = 0;
    std::lock_guard lock(mutex_);
    replies_.clear();
}

void HttpClient::send(HttpRequest request) {
    if (pump_ == 0) pump_ = Director::getInstance()->addReplyPump([] { HttpClient::getInstance()->deliverReplies(); });
    std::string scheme;
    if (!isFetchable(request.url, &scheme)) {
        HttpResponse refused;
        refused.tag = request.tag;
        refused.url = request.url;
        refused.errorText = scheme.empty() ? "refused URL without a scheme (only http and https are fetched)"
                                           : "refused URL scheme '" + http::oneLine(scheme) + "' (only http and https are fetched)";
        // A refusal takes the same queue as other replies, so the handler never runs inside
        // send(). It was never counted in inFlight_, hence false.
        finish(std::move(refused), std::move(request.onReply), false);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // The settings are copied into the job, so a later setSettings() does not touch it.
        jobs_.push_back({std::move(request), settings_});
    }
    startTransfers();
}

void HttpClient::finish(HttpResponse response, std::function<void(const HttpResponse&)> onReply, bool fromWorker) {
    {
        std::lock_guard lock(mutex_);
        replies_.push_back({std::move(response), std::move(onReply)});
        // Changed under the same lock as the push, so hasWork() sees no gap between the two.
        if (fromWorker && inFlight_ > 0) --inFlight_;
    }
    idle_.notify_all();
}

void HttpClient::deliverReplies() {
    std::vector<Reply> ready;
    {
        std::lock_guard lock(mutex_);
        // Replies queued while the handlers run wait for the next call.
        ready.swap(replies_);
    }
    // Outside the lock: a handler may send the next request.
    for (Reply& reply : ready) {
        if (!reply.response.succeeded) logLine("http fail: " + reply.response.errorText);
        if (reply.onReply) reply.onReply(reply.response);
    }
}

bool HttpClient::hasWork() const {
    std::lock_guard lock(mutex_);
    return inFlight_ > 0 || !jobs_.empty() || !replies_.empty();
}

}  // namespace engine

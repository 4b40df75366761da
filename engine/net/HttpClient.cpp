/*
 * Fetches URLs with libcurl one at a time on a worker thread and hands the results back through a
 * queue. send queues a job, workerLoop takes it and runs perform, finish stores the reply, and
 * deliverReplies, called by the director's reply pump, runs the handlers. The queues, the settings
 * and the busy and stopping flags are shared between threads under mutex_. pumpRegistered_ and
 * worker_ are touched without it, so calls to send must not overlap.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

constexpr const char* kAllowedProtocols = "http,https";

// Set while the process is ending: a transfer in flight gives up at its next progress call.
std::atomic<bool> gStopping{false};

// What onBody needs for one transfer; lives on perform's stack.
struct Transfer {
    std::vector<std::uint8_t> body;
    std::size_t limit = 0;
    bool overLimit = false;
};

// Takes a block whole or not at all: with a limit of 100 and 90 bytes held, a block of 20 is
// dropped and the transfer ends, while one of 10 still fits.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->limit) {
        transfer->overLimit = true;
        return 0;  // fewer bytes than offered: curl stops with a write error
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

// A non-zero result makes curl abort the transfer.
int onProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return gStopping.load() ? 1 : 0; }

// Curl's messages and a refused URL's scheme may hold line breaks, but the error text is logged as
// one line.
std::string oneLine(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    for (char& c : text)
        if (std::iscntrl(static_cast<unsigned char>(c))) c = ' ';
    return text;
}

// The scheme is checked before curl sees the URL, so a refused one never makes a request.
bool isFetchable(const std::string& url, std::string* scheme) {
    const auto colon = url.find("://");
    std::string lower = url.substr(0, colon == std::string::npos ? 0 : colon);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    *scheme = lower;
    return lower == "http" || lower == "https";
}

// Curl reads 0 as "no limit" for the total time and as its own default for connecting. A tiny
// positive time, such as 0.0004 s, would truncate to 0, so it is raised to 1 ms.
long toMillis(double seconds) { return seconds <= 0 ? 0 : std::max(1L, static_cast<long>(seconds * 1000.0)); }

// Runs on the worker and blocks until the transfer ends. Each call uses a fresh handle, so no
// connection or option carries over to the next request.
void perform(const std::string& url, const HttpClient::Settings& settings, HttpResponse& response) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.errorText = "cannot start a transfer";
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer transfer;
    transfer.limit = settings.maxBodyBytes;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // send checks only the first URL; this holds redirect targets to the same schemes.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, settings.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, toMillis(settings.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, toMillis(settings.totalTimeoutSeconds));
    // Refuses early when the server announces too large a body; onBody catches one whose size was
    // not announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM: we are not the main thread
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "ConeKitchen");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Without this curl never calls onProgress, and shutdown would have to wait for the transfer
    // to end.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.responseCode);
    curl_easy_cleanup(curl);

    // Moved even on failure, so an unsuccessful response may carry an error page or a partial
    // body.
    response.body = std::move(transfer.body);
    // The limit comes first, since a stop by onBody would otherwise read as a plain write error.
    // The curl result comes before the status, because a transfer can break off after a 200 has
    // arrived.
    if (transfer.overLimit || rc == CURLE_FILESIZE_EXCEEDED) {
        response.errorText = "response body over the limit of " + std::to_string(settings.maxBodyBytes) + " bytes";
    } else if (rc != CURLE_OK) {
        response.errorText = oneLine(errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(rc));
    } else if (response.responseCode >= 400) {
        response.errorText = "HTTP " + std::to_string(response.responseCode);
    } else {
        response.succeeded = true;
    }
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    // A static object, unlike the other singletons: its destructor joins the worker at exit.
    static HttpClient instance;
    return &instance;
}

HttpClient::HttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }

// Jobs still queued are dropped and replies not yet delivered never reach their handlers.
HttpClient::~HttpClient() {
    {
        // Set under the lock so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        gStopping = true;
    }
    wake_.notify_all();
    // Must precede the global cleanup, as the worker may still be inside curl.
    if (worker_.joinable()) worker_.join();
    curl_global_cleanup();
}

void HttpClient::setSettings(const Settings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

HttpClient::Settings HttpClient::getSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void HttpClient::send(HttpRequest request) {
    if (!pumpRegistered_) {
        pumpRegistered_ = true;
        Director::getInstance()->addReplyPump([] { HttpClient::getInstance()->deliverReplies(); });
    }
    std::string scheme;
    if (!isFetchable(request.url, &scheme)) {
        HttpResponse refused;
        refused.tag = request.tag;
        refused.url = request.url;
        refused.errorText = scheme.empty() ? "refused URL without a scheme (only http and https are fetched)"
                                           : "refused URL scheme '" + oneLine(scheme) + "' (only http and https are fetched)";
        // A refusal takes the reply queue too, so the handler is never called from inside send.
        finish(std::move(refused), std::move(request.onReply), false);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // The job carries its own copy of the settings, so later changes don't affect it.
        jobs_.push_back({std::move(request), settings_});
    }
    startWorker();
    wake_.notify_one();
}

void HttpClient::startWorker() {
    // The thread starts with the first accepted request and stays joinable until the destructor,
    // so there is only one.
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
}

void HttpClient::workerLoop() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Set under the same lock as the pop, so waitIdle and hasWork never see an empty queue
            // while a job is in hand.
            busy_ = true;
        }
        HttpResponse response;
        response.tag = job.request.tag;
        response.url = job.request.url;
        perform(job.request.url, job.settings, response);
        finish(std::move(response), std::move(job.request.onReply), true);
    }
}

void HttpClient::finish(HttpResponse response, std::function<void(const HttpResponse&)> onReply, bool fromWorker) {
    {
        std::lock_guard lock(mutex_);
        replies_.push_back({std::move(response), std::move(onReply)});
        // A refusal comes from the sender's thread and must not clear the flag while the worker is
        // busy with another job.
        if (fromWorker) busy_ = false;
    }
    idle_.notify_all();
}

// Replies may still be waiting afterwards; their handlers run only in deliverReplies.
void HttpClient::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void HttpClient::deliverReplies() {
    std::vector<Reply> ready;
    {
        std::lock_guard lock(mutex_);
        // Takes the whole batch at once; a reply queued while the handlers run waits for the next
        // call.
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
    return busy_ || !jobs_.empty() || !replies_.empty();
}

}  // namespace engine

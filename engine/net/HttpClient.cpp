#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
// How long the worker sleeps with nothing to do; a send or a shutdown wakes it at once.
constexpr int kIdlePollMillis = 1000;

// One transfer in flight on the worker.
struct Transfer {
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    std::size_t limit = 0;
    bool overLimit = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;  // tag and url until the transfer ends
    std::function<void(const HttpResponse&)> onReply;
};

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

long toMillis(double seconds) { return seconds <= 0 ? 0 : std::max(1L, static_cast<long>(seconds * 1000.0)); }

std::size_t bodyLimit(const HttpRequest& request, const HttpClient::Settings& settings) {
    if (request.maxBodyBytes == 0) return settings.maxBodyBytes;
    return std::min(request.maxBodyBytes, settings.maxBodyBytes);
}

// Null when curl cannot make a transfer; the caller answers the request with a failure.
std::unique_ptr<Transfer> startTransfer(CURLM* multi, HttpRequest& request, const HttpClient::Settings& settings) {
    auto transfer = std::make_unique<Transfer>();
    transfer->response.tag = request.tag;
    transfer->response.url = request.url;
    transfer->onReply = std::move(request.onReply);
    transfer->limit = bodyLimit(request, settings);
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return transfer;
    transfer->easy = curl;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, settings.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, toMillis(settings.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, toMillis(settings.totalTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->limit));
    // Every encoding curl can undo; the body limit counts the bytes after decoding.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM: we are not the main thread
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "ConeKitchen");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(curl, CURLOPT_PRIVATE, transfer.get());
    curl_multi_add_handle(multi, curl);
    return transfer;
}

HttpResponse conclude(Transfer& transfer, CURLcode rc) {
    HttpResponse response = std::move(transfer.response);
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
    response.body = std::move(transfer.body);
    const std::string code = std::to_string(response.responseCode);
    if (transfer.overLimit || rc == CURLE_FILESIZE_EXCEEDED) {
        response.errorText = "response body over the limit of " + std::to_string(transfer.limit) + " bytes";
    } else if (rc != CURLE_OK) {
        response.errorText =
            oneLine(transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(rc));
    } else if (response.responseCode >= 400) {
        response.errorText = "HTTP " + code;
    } else if (response.responseCode >= 300) {
        // curl follows every redirect that names where to go; what is left named nowhere.
        response.errorText = "HTTP " + code + " redirect without a Location";
    } else {
        response.succeeded = true;
    }
    return response;
}

void dropTransfer(CURLM* multi, Transfer& transfer) {
    if (transfer.easy == nullptr) return;
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    // A static object, unlike the other singletons: its destructor stops the worker at exit.
    static HttpClient instance;
    return &instance;
}

HttpClient::HttpClient() { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() {
    shutdown();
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
                                           : "refused URL scheme '" + oneLine(scheme) + "' (only http and https are fetched)";
        finish(std::move(refused), std::move(request.onReply), false);
        return;
    }
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(request), settings_});
    startWorker();
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Called with the mutex held.
void HttpClient::startWorker() {
    if (worker_.joinable()) return;
    multi_ = curl_multi_init();
    worker_ = std::thread([this, multi = multi_] { workerLoop(multi); });
}

void HttpClient::workerLoop(void* multiHandle) {
    auto* multi = static_cast<CURLM*>(multiHandle);
    std::vector<std::unique_ptr<Transfer>> running;
    while (true) {
        std::vector<Job> taken;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            while (running.size() + taken.size() < kMaxParallelTransfers && !jobs_.empty()) {
                taken.push_back(std::move(jobs_.front()));
                jobs_.pop_front();
                ++inFlight_;
            }
        }
        for (Job& job : taken) {
            std::unique_ptr<Transfer> transfer = startTransfer(multi, job.request, job.settings);
            if (transfer->easy != nullptr) {
                running.push_back(std::move(transfer));
                continue;
            }
            HttpResponse failed = std::move(transfer->response);
            failed.errorText = "cannot start a transfer";
            finish(std::move(failed), std::move(transfer->onReply), true);
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto done = std::find_if(running.begin(), running.end(),
                                     [&](const auto& t) { return t->easy == message->easy_handle; });
            if (done == running.end()) continue;
            Transfer& transfer = **done;
            HttpResponse response = conclude(transfer, message->data.result);
            dropTransfer(multi, transfer);
            std::function<void(const HttpResponse&)> onReply = std::move(transfer.onReply);
            running.erase(done);
            finish(std::move(response), std::move(onReply), true);
        }
        curl_multi_poll(multi, nullptr, 0, kIdlePollMillis, nullptr);
    }
    for (auto& transfer : running) dropTransfer(multi, *transfer);
}

void HttpClient::finish(HttpResponse response, std::function<void(const HttpResponse&)> onReply, bool fromWorker) {
    {
        std::lock_guard lock(mutex_);
        replies_.push_back({std::move(response), std::move(onReply)});
        if (fromWorker && inFlight_ > 0) --inFlight_;
    }
    idle_.notify_all();
}

void HttpClient::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && inFlight_ == 0; });
}

void HttpClient::shutdown() {
    std::thread worker;
    void* multi = nullptr;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
        worker = std::move(worker_);
        multi = multi_;
        multi_ = nullptr;
    }
    if (worker.joinable()) worker.join();
    if (multi) curl_multi_cleanup(static_cast<CURLM*>(multi));
    {
        std::lock_guard lock(mutex_);
        jobs_.clear();
        replies_.clear();
        inFlight_ = 0;
        stopping_ = false;
    }
    idle_.notify_all();
}

void HttpClient::deliverReplies() {
    std::vector<Reply> ready;
    {
        std::lock_guard lock(mutex_);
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

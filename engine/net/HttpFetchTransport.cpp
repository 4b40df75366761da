// The browser's transport: the Fetch API, on the main thread. The browser runs the
// transfers between frames; a finished one is queued like the desktop worker's and handed
// out inside Director::tick. The browser follows redirects itself and only over http and
// https; the page's origin rules decide which services answer at all.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransportSupport.h"

namespace engine {
namespace {

// Closing a transfer in flight frees it but leaves the browser's request running (and later
// writing into the freed transfer): stop the request itself first.
EM_JS(void, cone_abort_request, (unsigned id), {
    var request = Fetch.xhrs[id - 1];
    if (request) request.abort();
});

struct Transfer {
    HttpResponse response;  // tag and url until the transfer ends
    std::function<void(const HttpResponse&)> onReply;
    std::size_t limit = 0;
    bool overLimit = false;
    bool closing = false;  // stopped here: stop() closes it once it has ended
    bool dropped = false;  // shut down: no reply
    emscripten_fetch_t* fetch = nullptr;
};

}  // namespace

struct HttpClient::Transport {
    std::vector<std::unique_ptr<Transfer>> running;

    static void onSuccess(emscripten_fetch_t* fetch) { end(fetch); }
    static void onError(emscripten_fetch_t* fetch) { end(fetch); }
    static void onProgress(emscripten_fetch_t* fetch);
    static void end(emscripten_fetch_t* fetch);
    static void stop(Transfer& transfer);
    void start(Job job);
};

// Stops a transfer in flight and ends it here: once aborted, the request counts as done and
// closing it no longer calls its error handler.
void HttpClient::Transport::stop(Transfer& transfer) {
    transfer.closing = true;
    emscripten_fetch_t* fetch = transfer.fetch;
    cone_abort_request(fetch->id);
    end(fetch);  // forgets `transfer`
    emscripten_fetch_close(fetch);
}

void HttpClient::Transport::onProgress(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    const std::uint64_t loaded = fetch->dataOffset + fetch->numBytes;
    // A declared length past the limit stops the transfer before its body arrives.
    if (loaded <= transfer->limit && fetch->totalBytes <= transfer->limit) return;
    transfer->overLimit = true;
    stop(*transfer);
}

void HttpClient::Transport::end(emscripten_fetch_t* fetch) {
    HttpClient& client = *HttpClient::getInstance();
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    auto& running = client.transport_->running;
    const auto owned = std::find_if(running.begin(), running.end(), [&](const auto& t) { return t.get() == transfer; });
    if (owned == running.end()) return;
    std::unique_ptr<Transfer> done = std::move(*owned);
    running.erase(owned);
    if (done->dropped) return;

    HttpResponse response = std::move(done->response);
    const bool overLimit = done->overLimit || fetch->numBytes > done->limit;
    response.responseCode = overLimit && done->closing ? 0 : fetch->status;
    if (overLimit) {
        response.errorText = http::overLimitText(done->limit);
    } else if (fetch->status == 0) {
        // The browser keeps the reason to itself (refused, unreachable, timed out, or not
        // allowed for this page's origin).
        response.errorText = "no reply from " + http::oneLine(response.url);
    } else if (fetch->status >= 400) {
        response.errorText = "HTTP " + std::to_string(fetch->status);
    } else if (fetch->status >= 300) {
        response.errorText = "HTTP " + std::to_string(fetch->status) + " redirect without a Location";
    } else if (fetch->status < 200) {
        response.errorText = "HTTP " + std::to_string(fetch->status);
    } else {
        response.succeeded = true;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(fetch->data);
        response.body.assign(bytes, bytes + fetch->numBytes);
    }
    if (!done->closing) emscripten_fetch_close(fetch);
    client.finish(std::move(response), std::move(done->onReply), true);
    client.startTransfers();
}

void HttpClient::Transport::start(Job job) {
    auto transfer = std::make_unique<Transfer>();
    transfer->response.tag = job.request.tag;
    transfer->response.url = job.request.url;
    transfer->onReply = std::move(job.request.onReply);
    transfer->limit = http::bodyLimit(job.request, job.settings);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // One time-out for the whole transfer: the browser has no separate connect time-out.
    attr.timeoutMSecs = static_cast<unsigned long>(http::toMillis(job.settings.totalTimeoutSeconds));
    attr.onsuccess = &Transport::onSuccess;
    attr.onerror = &Transport::onError;
    attr.onprogress = &Transport::onProgress;
    attr.userData = transfer.get();
    const Transfer* started = transfer.get();
    running.push_back(std::move(transfer));
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, job.request.url.c_str());
    // A request the browser refuses at once has ended (and been forgotten) by now.
    for (auto& t : running)
        if (t.get() == started) t->fetch = fetch;
}

HttpClient::HttpClient() : transport_(std::make_unique<Transport>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::startTransfers() {
    while (true) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            if (transport_->running.size() >= kMaxParallelTransfers || jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++inFlight_;
        }
        transport_->start(std::move(job));
    }
}

void HttpClient::waitIdle() {
    // Transfers end between frames, never while this call waits: it cannot block here.
    if (hasWork()) logLine("HttpClient::waitIdle cannot wait in the browser");
}

void HttpClient::shutdown() {
    std::vector<Transfer*> stopping;
    for (auto& transfer : transport_->running) {
        transfer->dropped = true;
        if (transfer->fetch) stopping.push_back(transfer.get());
    }
    for (Transfer* transfer : stopping) Transport::stop(*transfer);
    transport_->running.clear();
    std::lock_guard lock(mutex_);
    jobs_.clear();
    replies_.clear();
    inFlight_ = 0;
}

}  // namespace engine

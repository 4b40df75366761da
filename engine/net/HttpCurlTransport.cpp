// The desktop's transport: curl's multi interface on one worker thread.
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransportSupport.h"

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
    // Set by onBody so that conclude() can tell the size limit from other write errors.
    bool overLimit = false;
    // curl writes here during the transfer, so the Transfer must keep its address; that is why
    // `running` holds pointers.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;  // tag and url until the transfer ends
    std::function<void(const HttpResponse&)> onReply;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never grows past the limit. With a limit of 100 and 90
    // bytes held, a piece of 10 is taken and a piece of 20 stops the transfer.
    if (transfer->body.size() + bytes > transfer->limit) {
        transfer->overLimit = true;
        return 0;  // fewer bytes than offered: curl stops with a write error
    }
    transfer->body.insert(transfer->body.end(), data, data + bytes);
    return bytes;
}

// Null when curl cannot make a transfer; the caller answers the request with a failure.
std::unique_ptr<Transfer> startTransfer(CURLM* multi, HttpRequest& request, const HttpClient::Settings& settings) {
    auto transfer = std::make_unique<Transfer>();
    transfer->response.tag = request.tag;
    transfer->response.url = request.url;
    // The handler is moved out of the request; from here on the Transfer holds all that a reply
    // needs, even when curl gives no handle.
    transfer->onReply = std::move(request.onReply);
    transfer->limit = http::bodyLimit(request, settings);
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return transfer;
    transfer->easy = curl;
    // curl keeps its own copy of string options, so the request may go away while the transfer
    // runs.
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, settings.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, http::toMillis(settings.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, http::toMillis(settings.totalTimeoutSeconds));
    // Lets curl refuse early when the server announces too large a body. onBody still has to
    // count, for bodies of unannounced length or that grow in decoding.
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

// Needs the easy handle alive, so it runs before dropTransfer(). The response code stays 0 if no
// answer came, and the body received so far is kept on failure too.
HttpResponse conclude(Transfer& transfer, CURLcode rc) {
    HttpResponse response = std::move(transfer.response);
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
    response.body = std::move(transfer.body);
    const std::string code = std::to_string(response.responseCode);
    // Tested first: a stop by onBody also arrives as a curl error, whose own text would hide the
    // real reason.
    if (transfer.overLimit || rc == CURLE_FILESIZE_EXCEEDED) {
        response.errorText = http::overLimitText(transfer.limit);
    } else if (rc != CURLE_OK) {
        // The buffer has the more specific message when curl filled it; otherwise the general text
        // for the code is used.
        response.errorText =
            http::oneLine(transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(rc));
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

// The handle leaves the multi set before it is freed, the order curl asks for. Clearing the
// pointer makes a second call do nothing.
void dropTransfer(CURLM* multi, Transfer& transfer) {
    if (transfer.easy == nullptr) return;
    curl_multi_remove_handle(multi, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
}

}  // namespace

struct HttpClient::Transport {
    // Read and changed under mutex_. The worker uses the copy it was given at its start, since
    // shutdown() clears this field while the worker may still be running.
    CURLM* multi = nullptr;  // the worker's transfer set; woken through it
    std::thread worker;

    static void run(HttpClient& client, CURLM* multi);
};

HttpClient::HttpClient() : transport_(std::make_unique<Transport>()) { curl_global_init(CURL_GLOBAL_DEFAULT); }

HttpClient::~HttpClient() {
    // The worker must be joined before curl's global state is torn down.
    shutdown();
    curl_global_cleanup();
}

void HttpClient::startTransfers() {
    std::lock_guard lock(mutex_);
    // True before the first send and again after shutdown(), so the worker is started on demand.
    if (!transport_->worker.joinable()) {
        transport_->multi = curl_multi_init();
        transport_->worker = std::thread([this, multi = transport_->multi] { Transport::run(*this, multi); });
    }
    // Ends the worker's poll early. If the worker is not polling just now, its next poll returns
    // at once, so the wake-up is not lost.
    curl_multi_wakeup(transport_->multi);
}

// The worker's loop: take jobs, start them, let curl move bytes, answer what has ended, then
// sleep. The multi handle is used without a lock here and is freed by shutdown() after the join.
void HttpClient::Transport::run(HttpClient& client, CURLM* multi) {
    std::vector<std::unique_ptr<Transfer>> running;
    while (true) {
        std::vector<Job> taken;
        {
            std::lock_guard lock(client.mutex_);
            if (client.stopping_) break;
            // Jobs just taken count as well: with none running and six queued, four are taken and
            // two stay.
            while (running.size() + taken.size() < kMaxParallelTransfers && !client.jobs_.empty()) {
                taken.push_back(std::move(client.jobs_.front()));
                client.jobs_.pop_front();
                // Counted under the lock that removed the job, so waitIdle() cannot find the queue
                // empty and the count at 0 while a job is in hand.
                ++client.inFlight_;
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
            // Passing true takes back the count made when the job was taken. finish() locks mutex_
            // itself, so it must not be held here.
            client.finish(std::move(failed), std::move(transfer->onReply), true);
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
            // The message must be read before dropTransfer(), since curl does not keep it valid
            // once the handle is removed.
            HttpResponse response = conclude(transfer, message->data.result);
            dropTransfer(multi, transfer);
            // Moved out first, because the erase destroys the Transfer.
            std::function<void(const HttpResponse&)> onReply = std::move(transfer.onReply);
            running.erase(done);
            client.finish(std::move(response), std::move(onReply), true);
        }
        curl_multi_poll(multi, nullptr, 0, kIdlePollMillis, nullptr);
    }
    // Stopped while in flight: these transfers end without a reply.
    for (auto& transfer : running) dropTransfer(multi, *transfer);
}

void HttpClient::waitIdle() {
    std::unique_lock lock(mutex_);
    // Waits for transfers, not for delivery: on return the replies may still sit in the queue
    // until deliverReplies() runs.
    idle_.wait(lock, [this] { return jobs_.empty() && inFlight_ == 0; });
}

void HttpClient::shutdown() {
    std::thread worker;
    CURLM* multi = nullptr;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (transport_->multi) curl_multi_wakeup(transport_->multi);
        // Taken out under the lock but joined outside it, because the worker needs mutex_ to see
        // stopping_ or to finish a reply.
        worker = std::move(transport_->worker);
        multi = transport_->multi;
        transport_->multi = nullptr;
    }
    if (worker.joinable()) worker.join();
    // Only after the join, as the worker uses the handle until it leaves its loop.
    if (multi) curl_multi_cleanup(multi);
    {
        std::lock_guard lock(mutex_);
        jobs_.clear();
        // Cleared after the join, so replies the worker queued on its way out are dropped too.
        replies_.clear();
        inFlight_ = 0;
        // Reset so that the worker started by the next send does not stop at once.
        stopping_ = false;
    }
    // Releases a waitIdle() whose jobs were dropped here.
    idle_.notify_all();
}

}  // namespace engine

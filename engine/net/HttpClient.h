#pragma once
// GET requests, a few transfers at once, so one slow server does not hold the others: on
// the desktop curl runs them on one background worker, in the browser the Fetch API does. Replies wait in a queue and are handed to their
// handlers on the main thread, inside Director::tick, never earlier, in the order they
// finished. Only http and https are fetched, redirects included; a body over the size
// limit, a time-out, an HTTP error status or a redirect status left unfollowed is an
// unsuccessful response carrying the reason.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
    bool succeeded = false;
    long responseCode = 0;  // 0 when no HTTP answer arrived
    std::string errorText;  // one line; empty on success
    std::vector<std::uint8_t> body;
    std::string tag;
    std::string url;

    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

struct HttpRequest {
    std::string url;
    std::string tag;
    std::function<void(const HttpResponse&)> onReply;
    // A tighter body limit for this request; 0 keeps the client's. Never raises it.
    std::size_t maxBodyBytes = 0;
};

class HttpClient {
public:
    struct Settings {
        std::size_t maxBodyBytes = 8u << 20;
        double connectTimeoutSeconds = 10;
        double totalTimeoutSeconds = 30;
        long maxRedirects = 5;
    };
    // Transfers running at the same time; the rest wait their turn.
    static constexpr std::size_t kMaxParallelTransfers = 4;

    static HttpClient* getInstance();

    // Applies to requests sent afterwards.
    void setSettings(const Settings& settings);
    Settings getSettings() const;

    void send(HttpRequest request);
    // Main thread: hands every finished reply to its handler. The director calls it.
    void deliverReplies();
    // Blocks until the worker has finished every request sent so far (tests; the desktop only:
    // in the browser transfers end between frames, so it cannot wait).
    void waitIdle();
    // True while a request is queued or running, or a reply waits for delivery.
    bool hasWork() const;
    // Takes the client's delivery off the director's frame (the next send puts it back);
    // replies still queued are dropped. For tests that clean up after themselves.
    void detachFromFrame();
    // Drops what is queued or in flight, without replies, and stops the worker within a
    // few milliseconds; the next send starts a fresh one. Used at exit and by tests.
    void shutdown();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

private:
    struct Job {
        HttpRequest request;
        Settings settings;
    };
    struct Reply {
        HttpResponse response;
        std::function<void(const HttpResponse&)> onReply;
    };

    // What moves the bytes: HttpCurlTransport.cpp on the desktop, HttpFetchTransport.cpp in
    // the browser. It takes jobs from `jobs_` and hands each reply to finish().
    struct Transport;

    HttpClient();
    // A job was queued: the transport takes it when it has room.
    void startTransfers();
    void finish(HttpResponse response, std::function<void(const HttpResponse&)> onReply, bool fromWorker);

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Reply> replies_;
    Settings settings_;
    std::size_t inFlight_ = 0;  // taken by the worker, reply not yet queued
    bool stopping_ = false;
    std::uint64_t pump_ = 0;  // the director's id for deliverReplies, 0 while not registered
    std::unique_ptr<Transport> transport_;
};

}  // namespace engine

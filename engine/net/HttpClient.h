#pragma once
// GET requests on one background worker. Replies wait in a queue and are handed to their
// handlers on the main thread, inside Director::tick, never earlier. Only http and https
// are fetched, redirects included; a body over the size limit, a time-out or an HTTP
// error status is an unsuccessful response carrying the reason.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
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
};

class HttpClient {
public:
    struct Settings {
        std::size_t maxBodyBytes = 8u << 20;
        double connectTimeoutSeconds = 10;
        double totalTimeoutSeconds = 30;
        long maxRedirects = 5;
    };

    static HttpClient* getInstance();

    // Applies to requests sent afterwards.
    void setSettings(const Settings& settings);
    Settings getSettings() const;

    void send(HttpRequest request);
    // Main thread: hands every finished reply to its handler. The director calls it.
    void deliverReplies();
    // Blocks until the worker has finished every request sent so far (tests).
    void waitIdle();
    // True while a request is queued or running, or a reply waits for delivery.
    bool hasWork() const;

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

    HttpClient();
    void startWorker();
    void workerLoop();
    void finish(HttpResponse response, std::function<void(const HttpResponse&)> onReply, bool fromWorker);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Reply> replies_;
    Settings settings_;
    bool busy_ = false;
    bool stopping_ = false;
    bool pumpRegistered_ = false;
    std::thread worker_;
};

}  // namespace engine

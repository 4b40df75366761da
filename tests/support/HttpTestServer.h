#pragma once
// A real HTTP server on 127.0.0.1 for the client's tests, with fixed routes:
//   /hello        200 "hello, cone"
//   /missing      404 "no such page"
//   /broken       500
//   /hang         accepts the request and never answers
//   /to-hello     302 to /hello
//   /to-file      302 to file:///etc/passwd
//   /loop         302 to itself
//   /no-location  302 that names no Location
//   /gzip         "hello, cone" gzip-encoded when the request accepts gzip, else 406
//   /big          200 with kBigBodyBytes bytes and a Content-Length
//   /big-unsized  the same body without a length, ended by closing the connection
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class HttpTestServer {
public:
    static constexpr std::size_t kBigBodyBytes = 64 * 1024;

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    int connectionCount() const;
    std::vector<std::string> requestedPaths() const;
    // Blocks until this many requests have been read.
    void waitForRequests(std::size_t count);

private:
    void acceptLoop();
    void serve(int client);
    bool waitReadable(int fd);  // false once the server is stopping

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable requestSeen_;
    int connections_ = 0;
    std::vector<std::string> paths_;
    std::vector<std::thread> clients_;
    std::thread acceptor_;
};

// A bound socket that never listens: a connection to its port is refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace testsupport

/*
 * Answers HTTP requests on the loopback interface: one thread accepts connections and gives each a
 * thread of its own, which reads a single request, records its path, sends the reply fixed for
 * that path and closes. Waits for connections and request bytes also watch a pipe, so the
 * destructor can end them with one byte and then join the threads. A mutex guards what the threads
 * share: the connection count, the recorded paths and the list of client threads.
 */
#include "tests/support/HttpTestServer.h"

#include <fcntl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace testsupport {
namespace {

// Port 0 lets the kernel pick a free port, which getsockname then reads back. The socket does not
// listen yet, and the caller owns the descriptor.
int boundSocket(int* port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

// One send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, writing to a
// closed connection would raise SIGPIPE and end the test process.
void sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client gave up (a body over its limit)
        sent += static_cast<std::size_t>(n);
    }
}

// With `sized` false no length is sent, and only the closing of the connection tells the client
// where the body ends.
std::string reply(const std::string& status, const std::string& headers, const std::string& body, bool sized = true) {
    std::string out = "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers;
    if (sized) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

// "hello, cone", gzip-compressed.
const unsigned char kHelloGzip[] = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xcb,
                                    0x48, 0xcd, 0xc9, 0xc9, 0xd7, 0x51, 0x48, 0xce, 0xcf, 0x4b, 0x05,
                                    0x00, 0xaa, 0x1f, 0xa2, 0xeb, 0x0b, 0x00, 0x00, 0x00};

bool acceptsGzip(std::string request) {
    std::transform(request.begin(), request.end(), request.begin(), [](unsigned char c) { return std::tolower(c); });
    // The leading line break ties the match to the start of a header line. The +2 below steps over
    // it, or the search for the line's end would find this same break.
    const auto header = request.find("\r\naccept-encoding:");
    if (header == std::string::npos) return false;
    const auto lineEnd = request.find("\r\n", header + 2);
    return request.substr(header, lineEnd - header).find("gzip") != std::string::npos;
}

}  // namespace

HttpTestServer::HttpTestServer() {
    if (::pipe2(wakePipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    listenFd_ = boundSocket(&port_);
    if (::listen(listenFd_, 16) != 0) throw std::runtime_error("listen failed");
    acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer() {
    // One byte that nobody reads keeps the pipe readable for every waiting thread.
    [[maybe_unused]] const ssize_t n = ::write(wakePipe_[1], "x", 1);
    acceptor_.join();
    // Only the acceptor adds to this list, so after its join no lock is needed. The descriptors
    // close last because the client threads may still be polling them.
    for (std::thread& t : clients_) t.join();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

std::string HttpTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int HttpTestServer::connectionCount() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

std::vector<std::string> HttpTestServer::requestedPaths() const {
    std::lock_guard lock(mutex_);
    return paths_;
}

void HttpTestServer::waitForRequests(std::size_t count) {
    std::unique_lock lock(mutex_);
    requestSeen_.wait(lock, [&] { return paths_.size() >= count; });
}

bool HttpTestServer::waitReadable(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    while (::poll(fds, 2, -1) < 0) {
    }
    // Stopping wins when both are ready. A closed or failed `fd` also ends the poll and gives
    // true; the caller's next call on it then reports that.
    return (fds[1].revents & POLLIN) == 0;
}

void HttpTestServer::acceptLoop() {
    while (waitReadable(listenFd_)) {
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        ++connections_;
        clients_.emplace_back([this, client] { serve(client); });
    }
}

void HttpTestServer::serve(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!waitReadable(client)) break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const auto start = request.find(' ');
    // "GET /hello HTTP/1.1" has its spaces at 3 and 10, so the path is the 6 characters from 4. A
    // request without two spaces is recorded as an empty path.
    const auto end = request.find(' ', start + 1);
    const std::string path =
        start == std::string::npos || end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    {
        // Recorded before any reply goes out, so a client that has its answer finds its path here,
        // and waitForRequests also works for /hang.
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
    }
    requestSeen_.notify_all();

    const std::string big(kBigBodyBytes, 'b');
    if (path == "/hello")
        sendAll(client, reply("200 OK", "Content-Type: text/plain\r\n", "hello, cone"));
    else if (path == "/missing")
        sendAll(client, reply("404 Not Found", "", "no such page"));
    else if (path == "/broken")
        sendAll(client, reply("500 Internal Server Error", "", "oops"));
    else if (path == "/hang")
        waitReadable(wakePipe_[0]);  // until the server stops
    else if (path == "/to-hello")
        sendAll(client, reply("302 Found", "Location: /hello\r\n", ""));
    else if (path == "/to-file")
        sendAll(client, reply("302 Found", "Location: file:///etc/passwd\r\n", ""));
    else if (path == "/loop")
        sendAll(client, reply("302 Found", "Location: /loop\r\n", ""));
    else if (path == "/no-location")
        sendAll(client, reply("302 Found", "", ""));
    else if (path == "/gzip" && acceptsGzip(request))
        sendAll(client, reply("200 OK", "Content-Encoding: gzip\r\n",
                              std::string(std::begin(kHelloGzip), std::end(kHelloGzip))));
    else if (path == "/gzip")
        sendAll(client, reply("406 Not Acceptable", "", "ask for gzip"));
    else if (path == "/big")
        sendAll(client, reply("200 OK", "", big));
    else if (path == "/big-unsized")
        sendAll(client, reply("200 OK", "", big, false));
    else
        sendAll(client, reply("404 Not Found", "", ""));
    ::close(client);
}

// Holding the descriptor open keeps the port from being handed to another socket that might listen
// on it.
RefusingPort::RefusingPort() { fd_ = boundSocket(&port_); }
RefusingPort::~RefusingPort() { ::close(fd_); }

}  // namespace testsupport

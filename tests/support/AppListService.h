#pragma once
// The app list service of tests/fixtures/appservice, run as a real process on a free port
// of 127.0.0.1 and stopped with this object: for the tests and the app list benchmark
// ($CONE_FIXTURES names the fixture folder).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/Fixtures.h"

extern char** environ;

class AppListService {
public:
    AppListService() {
        int out[2] = {-1, -1};
        int in[2] = {-1, -1};
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) return;
        const std::string script = fixturesDir() + "/appservice/app_list_service.py";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        // The service ends when this end of its input closes, with this process if need be.
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        const char* argv[] = {"python3", script.c_str(), "--port", "0", "--exit-with-stdin", nullptr};
        const int rc = posix_spawnp(&pid_, "python3", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(in[0]);
        output_ = out[0];
        input_ = in[1];
        if (rc != 0) {
            pid_ = -1;
            return;
        }
        // "listening PORT" comes first; a service that does not start fails the test, not hangs it.
        while (port_ == 0 && readSome(10000)) {
            const auto end = buffer_.find('\n');
            if (end == std::string::npos) continue;
            const std::string first = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            if (first.rfind("listening ", 0) == 0) port_ = std::stoi(first.substr(10));
        }
    }

    ~AppListService() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) ::close(output_);
        if (input_ >= 0) ::close(input_);
    }

    AppListService(const AppListService&) = delete;
    AppListService& operator=(const AppListService&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    // The root the game is given: "" the default lists, otherwise a /case/SETTINGS/ root.
    std::string root(const std::string& settings = "") const {
        const std::string base = "http://127.0.0.1:" + std::to_string(port_) + "/";
        return settings.empty() ? base : base + "case/" + settings + "/";
    }

    // The paths requested so far, in the order the service read them. A reply is sent
    // after its line, so once the client is idle every request is here.
    std::vector<std::string> requests() {
        while (readSome(0)) {
        }
        for (auto end = buffer_.find('\n'); end != std::string::npos; end = buffer_.find('\n')) {
            const std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            if (line.rfind("GET ", 0) == 0) paths_.push_back(line.substr(4));
        }
        return paths_;
    }

private:
    bool readSome(int timeoutMillis) {
        pollfd fd{output_, POLLIN, 0};
        if (::poll(&fd, 1, timeoutMillis) <= 0) return false;
        char chunk[4096];
        const ssize_t n = ::read(output_, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int output_ = -1;
    int input_ = -1;
    int port_ = 0;
    std::string buffer_;
    std::vector<std::string> paths_;
};

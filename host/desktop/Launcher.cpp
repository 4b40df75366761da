#include "host/desktop/Launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/Log.h"

extern char** environ;

namespace host {
namespace {

// Owns the spawn attributes and file actions for the length of one launch.
struct SpawnSetup {
    posix_spawnattr_t attributes{};
    posix_spawn_file_actions_t actions{};

    // The helper's stdout and stderr: a file in memory, not a pipe, so that neither the helper
    // nor a browser it leaves running ever blocks on a full pipe or dies writing into a
    // closed one; -1 when none could be made (the output then goes to /dev/null).
    int output = -1;

    SpawnSetup() {
        posix_spawnattr_init(&attributes);
        posix_spawn_file_actions_init(&actions);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGCHLD);
        sigaddset(&defaults, SIGINT);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
        // A Ctrl-C in the game's terminal should not close the browser it opened.
        flags |= POSIX_SPAWN_SETSID;
#endif
        posix_spawnattr_setflags(&attributes, flags);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        output = memfd_create("cone-kitchen-helper", MFD_CLOEXEC);
        if (output >= 0) {
            posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
    }
    ~SpawnSetup() {
        if (output >= 0) close(output);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// The first bytes the helper wrote, one debug line each, with the helper's name before them.
void logOutput(int output, const std::string& program) {
    if (output < 0) return;
    std::string text(kLoggedHelperOutput, '\0');
    const ssize_t n = pread(output, text.data(), text.size(), 0);
    close(output);
    if (n <= 0) return;
    text.resize(static_cast<std::size_t>(n));
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) engine::logDebug(program + ": " + line);
}

int exitStatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

}  // namespace

bool launchDetached(const std::vector<std::string>& argv, LaunchEnded ended) {
    if (argv.empty() || argv.front().empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    SpawnSetup setup;
    pid_t child = 0;
    const int error = posix_spawnp(&child, args.front(), &setup.actions, &setup.attributes, args.data(), environ);
    if (error != 0) {
        // The caller says what the player misses without the helper.
        if (error != ENOENT) engine::logDebug("host: could not start " + argv.front());
        return false;
    }
    const int output = std::exchange(setup.output, -1);
    try {
        std::thread([child, output, program = argv.front(), ended = std::move(ended)] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            logOutput(output, program);
            if (ended) ended(exitStatusOf(status));
        }).detach();
    } catch (const std::system_error&) {
        // Without a thread to spare the helper stays a zombie until the game ends: harmless.
        engine::logDebug("host: no thread to wait for " + argv.front());
        if (output >= 0) close(output);
    }
    return true;
}

}  // namespace host

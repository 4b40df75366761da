#pragma once
// Starts a helper program (xdg-open, xdg-email) and lets it run on its own.
#include <functional>
#include <string>
#include <vector>

namespace host {

// Told once, on another thread, when the helper has ended: its exit status (128 + the
// signal's number when a signal ended it). The helper's own output is in the log by then.
using LaunchEnded = std::function<void(int status)>;

// argv[0] is looked up on PATH. True when the program was started.
using Launcher = std::function<bool(const std::vector<std::string>& argv, LaunchEnded ended)>;

// Runs the program without a shell, in its own session with stdin from /dev/null, and
// never makes the caller wait: a small thread of its own waits for it. What the helper
// (and whatever it starts) prints goes into a buffer in memory, never to the game's
// terminal; its first lines go to the debug log ("xdg-open: ..."), seen with --verbose.
bool launchDetached(const std::vector<std::string>& argv, LaunchEnded ended = {});

// How many bytes of a helper's output reach the log.
inline constexpr std::size_t kLoggedHelperOutput = 4096;

}  // namespace host

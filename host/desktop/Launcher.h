#pragma once
// Starts a helper program (xdg-open, xdg-email) and lets it run on its own.
#include <functional>
#include <string>
#include <vector>

namespace host {

// argv[0] is looked up on PATH. True when the program was started.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

// Runs the program without a shell, in its own session with stdin from /dev/null, and
// never makes the caller wait: the child is reaped by a small thread of its own.
bool launchDetached(const std::vector<std::string>& argv);

}  // namespace host

#pragma once
// The game reaches its host (gallery, e-mail, links, advertising, exit) through named
// static methods with descriptors, as a phone's application shell would offer them.
// A lookup answers the method or nothing; the game skips what the host does not offer.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

using HostArgs = std::vector<std::string>;
// The result is "" for methods that return nothing.
using HostMethod = std::function<std::string(const HostArgs&)>;

class Host {
public:
    virtual ~Host() = default;
    virtual std::optional<HostMethod> findStaticMethod(const std::string& name, const std::string& descriptor) = 0;
};

// The installed host, or nullptr before one is installed.
Host* currentHost();
// Replaces (and destroys) the previous host, and forgets the failures it reported.
void installHost(std::unique_ptr<Host> h);

// What the host could not do for the player, told back to the game so that it can say so
// where the player asked (the screenshot dialog): a picture not saved, a mail program or a
// browser missing or failing. A host reports from any thread, maybe long after the call (a
// helper program's exit); the game takes the reports on its main thread.
struct HostFailure {
    std::string method;   // the host method that failed: "savePrintScreen", "onApp", ...
    std::string message;  // one short line a parent can read
};
// Logs `logLine` (the details, once) and keeps the failure for the game; only the latest
// few are kept, so a game that never looks holds little.
void reportFailure(const std::string& method, const std::string& message, const std::string& logLine);
// The failures reported since the last call, oldest first.
std::vector<HostFailure> takeFailures();
inline constexpr std::size_t kKeptFailures = 8;

}  // namespace host

#pragma once
// The game reaches its host (gallery, e-mail, links, advertising, exit) through named
// static methods with descriptors, as a phone's application shell would offer them.
// A lookup answers the method or nothing; the game skips what the host does not offer.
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
// Replaces (and destroys) the previous host.
void installHost(std::unique_ptr<Host> h);

}  // namespace host

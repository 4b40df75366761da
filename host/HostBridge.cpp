/*
 * Keeps the one installed host in a function-local static, which starts out empty.
 */
#include "host/HostBridge.h"

namespace host {
namespace {
std::unique_ptr<Host>& installed() {
    static std::unique_ptr<Host> host;
    return host;
}
}  // namespace

Host* currentHost() { return installed().get(); }

void installHost(std::unique_ptr<Host> h) { installed() = std::move(h); }

}  // namespace host

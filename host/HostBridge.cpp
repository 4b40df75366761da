/*
 * Holds the one installed host and a queue of failure reports. Reporting and taking both lock the
 * queue's mutex, so a report arriving from another thread lands either in the batch being taken or
 * in the next one.
 */
#include "host/HostBridge.h"

#include <deque>
#include <mutex>

#include "engine/base/Log.h"

namespace host {
namespace {
std::unique_ptr<Host>& installed() {
    static std::unique_ptr<Host> host;
    return host;
}

struct FailureQueue {
    std::mutex lock;
    std::deque<HostFailure> kept;
};

FailureQueue& failures() {
    static FailureQueue queue;
    return queue;
}
}  // namespace

Host* currentHost() { return installed().get(); }

void installHost(std::unique_ptr<Host> h) {
    installed() = std::move(h);
    // The assignment has already destroyed the old host, so reports made by its destructor are
    // discarded here as well.
    takeFailures();
}

void reportFailure(const std::string& method, const std::string& message, const std::string& logLine) {
    engine::logLine(logLine);
    FailureQueue& queue = failures();
    const std::lock_guard<std::mutex> hold(queue.lock);
    queue.kept.push_back(HostFailure{method, message});
    while (queue.kept.size() > kKeptFailures) queue.kept.pop_front();
}

std::vector<HostFailure> takeFailures() {
    FailureQueue& queue = failures();
    const std::lock_guard<std::mutex> hold(queue.lock);
    std::vector<HostFailure> taken(queue.kept.begin(), queue.kept.end());
    queue.kept.clear();
    return taken;
}

}  // namespace host

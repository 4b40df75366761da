#pragma once
// The host of tests and headless runs: offers every method (or only the ones it is told),
// does nothing but remember each call in order, and hands out fresh picture paths in a
// private temporary folder that it removes again.
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/HostBridge.h"

namespace host {

class RecordingHost : public Host {
public:
    struct Call {
        std::string method;
        std::string descriptor;
        HostArgs args;
    };

    RecordingHost();
    ~RecordingHost() override;

    std::optional<HostMethod> findStaticMethod(const std::string& name, const std::string& descriptor) override;

    // Only these methods are found from now on; offerAll() restores the default.
    void offerOnly(std::set<std::string> methods);
    void offerAll();

    const std::vector<Call>& calls() const { return calls_; }
    int count(const std::string& method) const;
    // Every path "getSDPictures" has answered, in order.
    const std::vector<std::string>& picturePaths() const { return picturePaths_; }

private:
    std::string nextPicturePath();

    std::optional<std::set<std::string>> offered_;
    std::vector<Call> calls_;
    std::vector<std::string> picturePaths_;
    std::filesystem::path folder_;
};

}  // namespace host

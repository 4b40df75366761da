#pragma once
// The methods a real host offers, by name and descriptor: the desktop's and the page's
// hosts fill one of these and answer the game's lookups from it.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/HostBridge.h"

namespace host {

// The descriptors of the host methods the game calls.
inline constexpr const char* kVoid = "()V";
inline constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";
inline constexpr const char* kToString = "()Ljava/lang/String;";

class HostMethods {
public:
    void offer(const std::string& name, const std::string& descriptor, HostMethod method);
    // A method that takes nothing and answers nothing.
    void offerVoid(const std::string& name, std::function<void()> action);
    // A method given one string (a link; empty when the game passed none).
    void offerWithLink(const std::string& name, std::function<void(const std::string&)> action);
    // The method offered under this name with this descriptor, or nothing.
    std::optional<HostMethod> find(const std::string& name, const std::string& descriptor) const;

private:
    struct Entry {
        std::string descriptor;
        HostMethod method;
    };
    std::map<std::string, Entry> methods_;
};

}  // namespace host

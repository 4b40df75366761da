/*
 * Keeps host methods in a map by name. The void and link forms are wrapped into the common
 * HostMethod shape and answer an empty string; a lookup must match the descriptor as well as the
 * name.
 */
#include "host/HostMethods.h"

namespace host {

void HostMethods::offer(const std::string& name, const std::string& descriptor, HostMethod method) {
    // Offering a name again replaces its entry, even under another descriptor, so a name has one
    // signature at a time.
    methods_[name] = Entry{descriptor, std::move(method)};
}

void HostMethods::offerVoid(const std::string& name, std::function<void()> action) {
    offer(name, kVoid, [action = std::move(action)](const HostArgs&) {
        action();
        return std::string();
    });
}

void HostMethods::offerWithLink(const std::string& name, std::function<void(const std::string&)> action) {
    offer(name, kStringToVoid, [action = std::move(action)](const HostArgs& args) {
        action(args.empty() ? std::string() : args.front());
        return std::string();
    });
}

std::optional<HostMethod> HostMethods::find(const std::string& name, const std::string& descriptor) const {
    const auto found = methods_.find(name);
    if (found == methods_.end() || found->second.descriptor != descriptor) return std::nullopt;
    return found->second.method;
}

}  // namespace host

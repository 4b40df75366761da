#pragma once
// The settings kept in the browser's localStorage: one JSON object of text values under one
// key of the site's origin, so they outlive a reload and the next visit. A storage the
// browser refuses (private windows, cookies blocked) or that is full is said once in the
// log; the values are then kept in memory and the game plays on.
#include <string>

#include "engine/io/SettingsStore.h"

namespace engine::web {

class WebSettingsStore : public SettingsStore {
public:
    static constexpr const char* kDefaultKey = "cone-kitchen.settings";

    explicit WebSettingsStore(std::string key = kDefaultKey) : key_(std::move(key)) {}

    SettingsMap load() override;
    bool save(const SettingsMap& values, std::string* error) override;
    std::string where() const override { return "this browser's storage for the site (" + key_ + ")"; }

private:
    void reportOnce(const std::string& what);

    std::string key_;
    bool reported_ = false;
};

}  // namespace engine::web

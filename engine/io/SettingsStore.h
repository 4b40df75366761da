#pragma once
// A few named values kept between runs (sound switches, what the parents chose). One
// interface, a backend per platform: a JSON file on the desktop, the browser's storage on
// the web, memory for tests and for headless runs that must not touch the user's choices.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

using SettingsMap = std::map<std::string, std::string>;

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // What is kept; empty when nothing is. Never fails: damaged data is reported by the
    // backend, put out of the way and read as nothing.
    virtual SettingsMap load() = 0;
    // Keeps `values` in place of what was kept. False, with the reason in `error`, when
    // they could not be kept; what was kept before is then unchanged.
    virtual bool save(const SettingsMap& values, std::string* error) = 0;
    // Where the values live, for the people who look for them ("~/.config/...").
    virtual std::string where() const = 0;
};

// Kept for the life of the object only.
class MemorySettingsStore : public SettingsStore {
public:
    SettingsMap load() override { return values_; }
    bool save(const SettingsMap& values, std::string* error) override;
    std::string where() const override { return "not kept after this run"; }
    int saveCount() const { return saves_; }

private:
    SettingsMap values_;
    int saves_ = 0;
};

// One JSON object of text values in a file. Written whole to a temporary file in the same
// folder and renamed over the old one, so a crash or a full disk never leaves half a file.
// A file that is not such an object (or is unreasonably large) is logged once, renamed to
// FILE.damaged and read as nothing.
class FileSettingsStore : public SettingsStore {
public:
    static constexpr std::uintmax_t kLargestFile = 64 * 1024;

    explicit FileSettingsStore(std::filesystem::path file) : file_(std::move(file)) {}
    // $XDG_CONFIG_HOME/cone-kitchen/settings.json, or ~/.config/... when it is unset or
    // not an absolute path.
    static std::filesystem::path defaultPath();

    SettingsMap load() override;
    bool save(const SettingsMap& values, std::string* error) override;
    std::string where() const override { return file_.string(); }
    const std::filesystem::path& path() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace engine

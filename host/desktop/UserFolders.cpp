#include "host/desktop/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace host {
namespace {

constexpr const char* kAppFolder = "cone-kitchen";
constexpr const char* kGalleryName = "Cone Kitchen";

// Relative values are ignored, as the desktop's base-directory rules ask.
std::optional<std::filesystem::path> absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::filesystem::path home() {
    if (auto h = absoluteFromEnv("HOME")) return *h;
    return "/tmp";
}

// Reads XDG_PICTURES_DIR="$HOME/..." from user-dirs.dirs; localised desktops name it there.
std::optional<std::filesystem::path> picturesFromUserDirs() {
    const std::filesystem::path config = absoluteFromEnv("XDG_CONFIG_HOME").value_or(home() / ".config");
    std::ifstream in(config / "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) return home() / std::filesystem::path(value.substr(5)).relative_path();
        if (std::filesystem::path(value).is_absolute()) return value;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path cacheFolder() {
    return absoluteFromEnv("XDG_CACHE_HOME").value_or(home() / ".cache") / kAppFolder;
}

std::filesystem::path galleryFolder() {
    if (auto pictures = absoluteFromEnv("XDG_PICTURES_DIR")) return *pictures / kGalleryName;
    if (auto pictures = picturesFromUserDirs()) return *pictures / kGalleryName;
    return home() / "Pictures" / kGalleryName;
}

}  // namespace host

/*
 * Works out where pictures are kept, from environment variables first, then the user's
 * configuration, then defaults below the home folder. Each source answers nothing when it is
 * missing or not absolute, and the next one is tried. The folders are only named here; callers
 * must create them and handle an empty path.
 */
#include "host/desktop/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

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

// A service or a cron job may run without $HOME; the password database still knows.
std::optional<std::filesystem::path> homeFromPasswordDatabase() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no figure, so the maximum is taken before the cast to an
    // unsigned size.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(suggested, 16384L)));
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives a result of 0 with found left null, so both are tested. pw_dir
    // points into buffer, which is why the path is copied before returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return std::nullopt;
    std::filesystem::path dir(found->pw_dir);
    if (!dir.is_absolute()) return std::nullopt;
    return dir;
}

std::optional<std::filesystem::path> home() {
    if (auto h = absoluteFromEnv("HOME")) return h;
    return homeFromPasswordDatabase();
}

// Reads XDG_PICTURES_DIR="$HOME/..." from user-dirs.dirs; localised desktops name it there.
std::optional<std::filesystem::path> picturesFromUserDirs() {
    const std::optional<std::filesystem::path> homeDir = home();
    std::optional<std::filesystem::path> config = absoluteFromEnv("XDG_CONFIG_HOME");
    if (!config && homeDir) config = *homeDir / ".config";
    if (!config) return std::nullopt;
    std::ifstream in(*config / "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        // rfind at position 0 is a starts-with test. The key ends in the opening quote, so the
        // line must be at least one longer, or that same quote would count as the closing one.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.rfind("$HOME", 0) == 0) {
            if (!homeDir) return std::nullopt;
            // The 5 skips "$HOME". relative_path drops the leading slash, because joining an
            // absolute path would replace the home folder: "$HOME/Bilder" becomes /home/me/Bilder.
            return *homeDir / std::filesystem::path(value.substr(5)).relative_path();
        }
        if (std::filesystem::path(value).is_absolute()) return value;
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path cacheFolder() {
    if (auto cache = absoluteFromEnv("XDG_CACHE_HOME")) return *cache / kAppFolder;
    if (auto h = home()) return *h / ".cache" / kAppFolder;
    return {};
}

std::filesystem::path galleryFolder() {
    if (auto pictures = absoluteFromEnv("XDG_PICTURES_DIR")) return *pictures / kGalleryName;
    if (auto pictures = picturesFromUserDirs()) return *pictures / kGalleryName;
    if (auto h = home()) return *h / "Pictures" / kGalleryName;
    return {};
}

}  // namespace host

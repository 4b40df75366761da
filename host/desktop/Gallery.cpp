/*
 * Copies a picture into the gallery folder under a name made from the local time. The whole
 * picture is read into memory before the folder or target is touched, so an unreadable source
 * leaves nothing behind. Names are then tried in turn until one can be created.
 */
#include "host/desktop/Gallery.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>
#include <vector>

namespace host {
namespace {

// Bounds the search for a free name within one second; when all of these are taken the save fails.
constexpr int kMostAttempts = 1000;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::optional<std::vector<char>> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set bad(), so an empty file gives an empty vector and
    // not a failure.
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

std::string galleryFileName(std::time_t when, int attempt, const std::string& extension) {
    std::tm local{};
    localtime_r(&when, &local);
    std::array<char, 64> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d %H-%M-%S", &local);
    std::string name = std::string("Cone Kitchen ") + stamp.data();
    // The first attempt has no number; attempt 2 gives "Cone Kitchen 2024-05-01 16-30-05-2.png".
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + extension;
}

std::optional<std::filesystem::path> copyIntoGallery(const std::filesystem::path& picture,
                                                     const std::filesystem::path& folder, std::time_t when) {
    const std::optional<std::vector<char>> bytes = readAll(picture);
    if (!bytes) return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return std::nullopt;
    const std::string extension = picture.extension().string();
    for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
        const std::filesystem::path target = folder / galleryFileName(when, attempt, extension);
        // "x" opens only a file that does not exist yet, so a file that appeared a moment
        // ago (another save, another program) is never overwritten.
        File out(std::fopen(target.c_str(), "wbx"));
        if (!out) {
            // Only a taken name is worth another attempt; any other error ends the copy.
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        const bool written = std::fwrite(bytes->data(), 1, bytes->size(), out.get()) == bytes->size();
        // release() keeps FileCloser from closing the file a second time. Closing flushes buffered
        // data, so a full disk may show only in this result.
        const bool closed = std::fclose(out.release()) == 0;
        if (written && closed) return target;
        // A partly written picture is removed, so it does not appear in the gallery.
        std::filesystem::remove(target, error);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace host

/*
 * Turns picture bytes into a new file in the gallery folder, in two stages: the bytes first go to
 * a hidden temporary file, which then gets its dated final name by a move that refuses to
 * overwrite. Both stages try numbered names and go on to the next only when the current one is
 * taken (EEXIST); other errors end the save. The temporary file sits in the same folder as the
 * target because neither a rename nor a hard link can cross file systems.
 */
#include "host/desktop/Gallery.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/io/FileUtils.h"

namespace host {
namespace {

constexpr int kMostAttempts = 1000;

// Moves `from` to `to` unless `to` exists: atomically where the file system can
// (renameat2), else by a hard link, which fails on an existing name too.
int moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These errors mean that the kernel or the file system lacks the no-replace rename, so the
    // hard link gets its turn. Others, EEXIST among them, go back to the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
    if (link(from.c_str(), to.c_str()) != 0) return errno;
    unlink(from.c_str());
    return 0;
}

GalleryFailure failure(int code, const std::string& what) { return GalleryFailure{code, what + ": " + std::strerror(code)}; }

}  // namespace

std::string galleryFileName(std::time_t when, int attempt, const std::string& extension) {
    std::tm local{};
    localtime_r(&when, &local);
    std::array<char, 64> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d %H-%M-%S", &local);
    std::string name = std::string("Cone Kitchen ") + stamp.data();
    // Attempt 1 keeps the plain name; a second picture within the same second ends in
    // "16-30-05-2.png".
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + extension;
}

std::variant<std::filesystem::path, GalleryFailure> saveIntoGallery(const std::vector<std::uint8_t>& picture,
                                                                    const std::string& extension,
                                                                    const std::filesystem::path& folder, std::time_t when) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return GalleryFailure{error.value(), "cannot make the folder " + folder.string() + ": " + error.message()};
    // A hidden name that no gallery viewer lists, made exclusively.
    std::string temporary;
    for (int n = 0;; ++n) {
        temporary = (folder / (".cone-kitchen-" + std::to_string(getpid()) + "-" + std::to_string(n) + ".part")).string();
        const auto failed = engine::writeWholeFile(temporary, picture.data(), picture.size(), true);
        if (!failed) break;
        if (failed->code != EEXIST || n >= kMostAttempts) return *failed;
    }
    for (int attempt = 1; attempt <= kMostAttempts; ++attempt) {
        const std::filesystem::path target = folder / galleryFileName(when, attempt, extension);
        const int code = moveWithoutReplacing(temporary, target);
        if (code == 0) return target;
        if (code == EEXIST) continue;  // a file that appeared a moment ago is never replaced
        unlink(temporary.c_str());
        return failure(code, "cannot save " + target.string());
    }
    // Reached only when all 1000 names were taken; the bytes still sit under the hidden name and
    // must go.
    unlink(temporary.c_str());
    return GalleryFailure{EEXIST, "every name for the picture in " + folder.string() + " is taken"};
}

}  // namespace host

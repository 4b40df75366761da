#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {
namespace {

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    // The error_code overload answers false on a missing or unreadable path instead of throwing.
    return fs::is_regular_file(p, ec);
}

std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file passes both checks and gives an empty string, not nullopt.
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // Never destroyed, as the director: code that runs in an exit handler still finds files.
    static FileUtils* instance = new FileUtils();
    return instance;
}

void FileUtils::reset() {
    root_.clear();
    searchPaths_.clear();
    purgeCachedEntries();
}

void FileUtils::setDefaultPath(const std::string& root) {
    root_ = root;
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path) {
    // Start-up may run more than once in a process (tests); one entry per folder is enough.
    for (const std::string& known : searchPaths_)
        if (known == path) return;
    searchPaths_.push_back(path);
    purgeCachedEntries();
}

void FileUtils::purgeCachedEntries() { found_.clear(); }

std::string FileUtils::resolve(const std::string& name) const {
    const fs::path asked(name);
    if (asked.is_absolute()) return isRegularFile(asked) ? name : std::string();
    const fs::path root(root_);
    // With root "/a", search path "b" and name "c.png", this tries "/a/c.png", then "/a/b/c.png".
    if (const fs::path p = root / asked; isRegularFile(p)) return p.string();
    for (const std::string& dir : searchPaths_) {
        // Relative search paths hang under the root as it is now, so a later root change moves them too.
        const fs::path base = fs::path(dir).is_absolute() ? fs::path(dir) : root / dir;
        if (const fs::path p = base / asked; isRegularFile(p)) return p.string();
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (auto it = found_.find(name); it != found_.end()) return it->second;
    std::string path = resolve(name);
    // A later call returns this path without looking at the disk, so a file deleted since still
    // resolves until a purge.
    if (!path.empty()) found_.emplace(name, path);
    return path;
}

std::optional<std::vector<std::uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::optional<std::string> bytes = readWhole(path);
    if (!bytes) return std::nullopt;
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readWhole(path);
}

std::optional<WriteFailure> writeWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size,
                                           bool createNew) {
    const auto failed = [&path](const char* step, int code) {
        return WriteFailure{code, "cannot " + std::string(step) + " " + path + ": " + std::strerror(code)};
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (createNew ? O_EXCL : O_TRUNC), 0666);
    if (fd < 0) return failed("open", errno);
    // Only a file of our own making is removed on failure, never a device such as /dev/full.
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::optional<WriteFailure> failure;
    std::size_t done = 0;
    while (done < size && !failure) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            failure = failed("write", errno);
        else if (n == 0)
            failure = failed("write", EIO);
    }
    if (!failure && ::fsync(fd) != 0 && errno != EINVAL) failure = failed("flush", errno);
    // close reports what an earlier write deferred (on network file systems): checked too.
    if (::close(fd) != 0 && !failure && errno != EINTR) failure = failed("close", errno);
    if (failure && regular) ::unlink(path.c_str());
    return failure;
}

}  // namespace engine

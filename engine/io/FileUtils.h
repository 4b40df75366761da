#pragma once
// Finds asset files: the default path (the asset root) first, then the search paths
// in the order they were appended. A name resolves to the first file that exists.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    void setDefaultPath(const std::string& root);
    const std::string& getDefaultPath() const { return root_; }
    // A relative search path is taken under the default path.
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of the first existing match, or "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    std::optional<std::vector<std::uint8_t>> getDataFromFile(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    void purgeCachedEntries();
    // No default path, no search paths: as at start (tests that start the engine again).
    void reset();

private:
    FileUtils() = default;
    std::string resolve(const std::string& name) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    // Hits only: a file written later (a screenshot) must still be found.
    mutable std::map<std::string, std::string> found_;
};

// Why a write failed: errno's number (ENOSPC: the disk is full) and one line naming the file.
struct WriteFailure {
    int code = 0;
    std::string text;
};

// Writes the bytes to `path` whole or not at all: the file is created or emptied, every
// byte is written (a short write goes on, an interrupted one is tried again), flushed to
// the disk and closed, each step checked. On any failure the file is removed, so no half
// file is left for someone to read. Nothing on success. A new file gets the user's usual
// permissions (0666 less the umask); `createNew` fails with EEXIST rather than open a file
// that is there already.
std::optional<WriteFailure> writeWholeFile(const std::string& path, const std::uint8_t* data, std::size_t size,
                                           bool createNew = false);

}  // namespace engine

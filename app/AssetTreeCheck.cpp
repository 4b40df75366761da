/*
 * Compares a folder with the manifest stored in it and returns a message for the first problem
 * found. The folder itself is checked first, then the manifest's opening line, then each listed
 * file in manifest order. Files are compared by size, not content, and a file that the manifest
 * does not list goes unnoticed.
 */
#include "app/AssetTreeCheck.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
constexpr const char* kManifest = "manifest.txt";
constexpr const char* kFirstLine = "cone-kitchen assets 1";
}  // namespace

std::optional<std::string> checkAssetTree(const fs::path& root) {
    const std::string where = root.string();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return "no asset folder at " + where + " (build with 'make', or pass --assets DIR)";
    if (fs::is_empty(root, ec)) return "the asset folder " + where + " is empty (build with 'make', or pass --assets DIR)";
    std::ifstream manifest(root / kManifest);
    if (!manifest)
        return where + " is not the game's asset tree: it has no " + kManifest +
               " (the built tree is build/assets; pass --assets DIR)";
    std::string line;
    if (!std::getline(manifest, line) || line != kFirstLine) return where + "/" + kManifest + " is not the game's manifest";

    int lineNo = 1;
    while (std::getline(manifest, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::uintmax_t size = 0;
        std::string rel;
        // The path is the rest of the line after the blanks, so it may hold spaces: "120 a b.png"
        // gives 120 and "a b.png".
        const bool read = static_cast<bool>(fields >> size) && std::getline(fields >> std::ws, rel);
        // An absolute path would replace root in root / rel, and ".." could lead out of it.
        if (!read || rel.empty() || fs::path(rel).is_absolute() || rel.find("..") != std::string::npos)
            return where + "/" + kManifest + " is damaged at line " + std::to_string(lineNo);
        const fs::path file = root / rel;
        if (!fs::is_regular_file(file, ec)) return where + " is incomplete: " + rel + " is missing";
        const std::uintmax_t actual = fs::file_size(file, ec);
        if (ec || actual != size)
            return where + " is damaged: " + rel + " has " + std::to_string(actual) + " bytes, not " +
                   std::to_string(size);
    }
    return std::nullopt;
}

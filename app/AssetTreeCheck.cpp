/*
 * Decides whether a folder holds the complete asset build by checking its manifest against the
 * disk. Checks run from cheap to dear: the folder, the manifest's first line, then each entry's
 * form, presence, size and, on request, hash. The first failure ends the check with its message,
 * so one text comes back even when more is wrong. Files that the manifest doesn't list go
 * unnoticed.
 */
#include "app/AssetTreeCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "app/Sha256.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kManifest = "manifest.txt";
constexpr const char* kFirstLine = "cone-kitchen assets 2";
constexpr const char* kOlderFirstLine = "cone-kitchen assets 1";

// Lowercase only: checkAssetTree() compares hashes as plain text, so one spelling has to hold.
bool isHash(const std::string& text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
}
}  // namespace

std::optional<std::string> checkAssetTree(const fs::path& root, AssetCheck depth, std::size_t* files) {
    const std::string where = root.string();
    if (files) *files = 0;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return "no asset folder at " + where + " (build with 'make', or pass --assets DIR)";
    if (fs::is_empty(root, ec)) return "the asset folder " + where + " is empty (build with 'make', or pass --assets DIR)";
    std::ifstream manifest(root / kManifest);
    if (!manifest)
        return where + " is not the game's asset tree: it has no " + kManifest +
               " (the built tree is build/assets; pass --assets DIR)";
    std::string line;
    if (!std::getline(manifest, line)) return where + "/" + kManifest + " is not the game's manifest";
    if (line == kOlderFirstLine)
        return where + " was built by an older version of the game (its " + kManifest + " has no hashes): build it again";
    if (line != kFirstLine) return where + "/" + kManifest + " is not the game's manifest";

    int lineNo = 1;
    while (std::getline(manifest, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::uintmax_t size = 0;
        std::string hash;
        std::string rel;
        // The name is the rest of the line, so it may contain spaces.
        const bool read = static_cast<bool>(fields >> size >> hash) && std::getline(fields >> std::ws, rel);
        // An absolute name would replace root in the join below, and ".." could climb out of it.
        // The test is on text, so "a..b.png" is refused too.
        if (!read || !isHash(hash) || rel.empty() || fs::path(rel).is_absolute() || rel.find("..") != std::string::npos)
            return where + "/" + kManifest + " is damaged at line " + std::to_string(lineNo);
        const fs::path file = root / rel;
        if (!fs::is_regular_file(file, ec)) return where + " is incomplete: " + rel + " is missing";
        const std::uintmax_t actual = fs::file_size(file, ec);
        if (ec || actual != size)
            return where + " is damaged: " + rel + " has " + std::to_string(actual) + " bytes, not " +
                   std::to_string(size);
        if (depth == AssetCheck::Contents) {
            const std::optional<std::string> contents = Sha256::ofFile(file);
            if (!contents) return where + " is damaged: " + rel + " cannot be read";
            if (*contents != hash) return where + " is damaged: " + rel + " is not the file that was built (its SHA-256 differs)";
        }
        // Counted after its checks, so on a failure the caller is left with the number of files
        // that passed before it.
        if (files) ++*files;
    }
    return std::nullopt;
}

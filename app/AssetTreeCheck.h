#pragma once
// Tells at start whether a folder is the game's whole runtime asset tree, by the manifest
// the asset build writes into it ("manifest.txt": every file with its size).
#include <filesystem>
#include <optional>
#include <string>

// Nothing when the tree is whole; otherwise one line that says what is wrong.
std::optional<std::string> checkAssetTree(const std::filesystem::path& root);

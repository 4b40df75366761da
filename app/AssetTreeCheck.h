#pragma once
// Tells whether a folder is the game's whole runtime asset tree, by the manifest the asset
// build writes into it ("manifest.txt": every file with its size and its SHA-256).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

enum class AssetCheck {
    Sizes,     // every file there at its size: fast, at every start
    Contents,  // and every file's contents by its hash: --check-assets, the package test
};

// Nothing when the tree is whole; otherwise one line that says what is wrong. `files`
// gets the number of files the manifest names.
std::optional<std::string> checkAssetTree(const std::filesystem::path& root, AssetCheck depth = AssetCheck::Sizes,
                                          std::size_t* files = nullptr);

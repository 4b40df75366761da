#pragma once
// The player's saved pictures: each save is a new file named after the moment it was
// taken, and an existing file is never replaced.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace host {

// "Cone Kitchen 2024-05-01 16-30-05.png"; the attempt number (2, 3, ...) is added
// before the extension when that name is taken.
std::string galleryFileName(std::time_t when, int attempt, const std::string& extension);

// Copies the picture into the folder (created when missing); answers the new file,
// or nothing when the picture cannot be read or the folder cannot be written.
std::optional<std::filesystem::path> copyIntoGallery(const std::filesystem::path& picture,
                                                     const std::filesystem::path& folder, std::time_t when);

}  // namespace host

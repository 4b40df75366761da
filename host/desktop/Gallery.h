#pragma once
// The player's saved pictures: each save is a new file named after the moment it was
// taken, and an existing file is never replaced. A picture is in the gallery whole or not
// at all: it is written to a temporary file in the gallery folder and renamed into place.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/io/FileUtils.h"

namespace host {

// "Cone Kitchen 2024-05-01 16-30-05.png"; the attempt number (2, 3, ...) is added
// before the extension when that name is taken.
std::string galleryFileName(std::time_t when, int attempt, const std::string& extension);

// Why a picture did not reach the gallery: errno's number and a line for the log, as for
// any whole-file write.
using GalleryFailure = engine::WriteFailure;

// Writes the picture's bytes into the folder (created when missing) under a new name;
// answers the new file or why there is none. No temporary file is left either way.
std::variant<std::filesystem::path, GalleryFailure> saveIntoGallery(const std::vector<std::uint8_t>& picture,
                                                                    const std::string& extension,
                                                                    const std::filesystem::path& folder, std::time_t when);

}  // namespace host

#pragma once
// The user's folders as the desktop's conventions name them.
#include <filesystem>

namespace host {

// $XDG_CACHE_HOME/cone-kitchen, or ~/.cache/cone-kitchen.
std::filesystem::path cacheFolder();
// $XDG_PICTURES_DIR/Cone Kitchen, else the pictures folder named in the user's
// user-dirs.dirs, else ~/Pictures/Cone Kitchen.
std::filesystem::path galleryFolder();

}  // namespace host

#pragma once
// The user's folders as the desktop's conventions name them. The home folder is $HOME, or
// the user's entry in the password database when $HOME is unset; without either the
// answer is empty and nothing is written anywhere, never into a shared place such as /tmp.
#include <filesystem>

namespace host {

// $XDG_CACHE_HOME/cone-kitchen, or ~/.cache/cone-kitchen; empty when neither is known.
std::filesystem::path cacheFolder();
// $XDG_PICTURES_DIR/Cone Kitchen, else the pictures folder named in the user's
// user-dirs.dirs, else ~/Pictures/Cone Kitchen; empty when none is known.
std::filesystem::path galleryFolder();

}  // namespace host

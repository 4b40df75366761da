#pragma once
// Which links the desktop hands to the system's opener. Links come from the app list
// service over the network, so only web pages and local files pass: no other scheme,
// nothing the opener could read as an option, no spaces or control characters.
#include <filesystem>
#include <string>

#include "host/Links.h"

namespace host {

bool isOpenableLink(const std::string& link);

// A file:// link for an absolute local path, with the characters a link cannot hold escaped.
std::string fileLinkFor(const std::filesystem::path& absolutePath);


}  // namespace host

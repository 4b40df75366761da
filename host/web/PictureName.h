#pragma once
#include <ctime>
#include <string>

namespace host {

// "Cone Kitchen 2024-05-01 16-30-05.png": the name the desktop gives a gallery picture, in
// the player's local time. The browser itself numbers a name that is already taken.
std::string downloadName(std::time_t when);

}  // namespace host

#pragma once
// The pictures a screen draws, from its entry in the screen table: every picture its layouts
// name, its picture families and the pictures its views load by name. The switcher has them read while the loading picture shows.
#include <string>
#include <vector>

#include "game/frame/TovoScreenTable.h"

std::vector<std::string> tovoScreenPictures(const TovoScreen& screen);

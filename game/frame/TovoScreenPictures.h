#pragma once
// The pictures a screen draws, from its entry in the screen table: every picture its layouts
// name, its picture families and the pictures its views load by name. The switcher has them read while the loading picture shows.
#include <string>
#include <vector>

#include "game/frame/TovoScreenTable.h"

std::vector<std::string> tovoScreenPictures(const TovoScreen& screen);

// The same, parted: what the build takes (its layouts' pictures and those its views load by
// name), and what it may take (its families: a picture for every choice a step can record,
// of which the build takes the chosen one).
struct TovoScreenPictureList {
    std::vector<std::string> certain;
    std::vector<std::string> maybe;
};
TovoScreenPictureList tovoScreenPictureList(const TovoScreen& screen);

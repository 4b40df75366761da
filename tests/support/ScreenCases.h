#pragma once
// Tests that run once per screen of the table take the entries as their parameters:
// a case is named and printed after the screen's name.
#include <algorithm>
#include <ostream>

#include "game/frame/TovoScreenTable.h"

inline void PrintTo(const TovoScreen& screen, std::ostream* os) { *os << screen.name; }

// One past the largest number of the table: a number no screen has.
inline int numberWithoutScreen() {
    int last = 0;
    for (const TovoScreen& screen : tovoScreens()) last = std::max(last, screen.scene);
    return last + 1;
}

#pragma once
// Tests that run once per screen of the table take the entries as their parameters:
// a case is named and printed after the screen's name.
#include <ostream>

#include "game/frame/TovoScreenTable.h"

inline void PrintTo(const TovoScreen& screen, std::ostream* os) { *os << screen.name; }

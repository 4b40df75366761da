#pragma once
// Where the tests' small asset set lives; every test process is told (TestEnvironment.cpp).
#include <cstdlib>
#include <string>

inline std::string fixturesDir() { return std::getenv("CONE_FIXTURES"); }

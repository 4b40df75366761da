#pragma once
// The game's one pseudo-random source. Seeded, so that a scenario plays the same way
// on every run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    // A non-negative integer, 0 .. 2^31 - 1, like the C library's rand().
    int next() { return static_cast<int>(gen_() & 0x7fffffffu); }

private:
    std::mt19937 gen_;
};

}  // namespace engine

/*
 * Plain 8-bit colour values, without and with alpha, that compare channel by channel and default
 * to opaque white.
 */
#pragma once
#include <cstdint>

namespace engine {

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static const Color3B WHITE;
    static const Color3B GRAY;
    static const Color3B BLACK;
};
// The constants are defined outside the struct because a constexpr object needs a complete type,
// and Color3B is still incomplete inside its own body.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
    static const Color4B WHITE;
    static const Color4B GRAY;
    static const Color4B BLACK;
    static const Color4B TRANSPARENT;
};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::GRAY{166, 166, 166, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::TRANSPARENT{0, 0, 0, 0};

}  // namespace engine

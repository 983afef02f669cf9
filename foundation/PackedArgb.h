#pragma once

#include <cstdint>

/** One pixel or colour as a 32-bit value whose bytes in memory are alpha, red, green, blue:
    read as a little-endian integer, alpha is bits 0-7, red 8-15, green 16-23, blue 24-31.
    Alpha is straight (colours are not multiplied by it). This is not juce::Colour's layout.
*/
using PackedArgb = uint32_t;

namespace argb
{
constexpr PackedArgb pack (uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) noexcept
{
    return (PackedArgb) alpha | ((PackedArgb) red << 8) | ((PackedArgb) green << 16) | ((PackedArgb) blue << 24);
}

constexpr uint8_t alpha (PackedArgb c) noexcept { return (uint8_t) (c & 0xff); }
constexpr uint8_t red (PackedArgb c) noexcept { return (uint8_t) ((c >> 8) & 0xff); }
constexpr uint8_t green (PackedArgb c) noexcept { return (uint8_t) ((c >> 16) & 0xff); }
constexpr uint8_t blue (PackedArgb c) noexcept { return (uint8_t) ((c >> 24) & 0xff); }

/** Byte offsets of the channels inside a pixel in memory. */
enum Channel : int
{
    alphaByte = 0,
    redByte = 1,
    greenByte = 2,
    blueByte = 3
};
} // namespace argb

static_assert (argb::pack (1, 2, 3, 4) == 0x04030201u, "PackedArgb keeps alpha in the low byte");

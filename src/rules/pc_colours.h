// The 16 PC colours: how an attribute byte holds them (background in the
// high four bits, foreground in the low four), their exact VGA palette, and
// the order in which terminals number them.
#pragma once

#include <stdint.h>

#include "rules/fixed_array.h"

namespace selfdoc {

[[nodiscard]] constexpr uint8_t foreground_of(uint8_t attribute)
{
    return attribute & 0x0F;
}

[[nodiscard]] constexpr uint8_t background_of(uint8_t attribute)
{
    return static_cast<uint8_t>(attribute >> 4);
}

[[nodiscard]] constexpr uint8_t attribute_of(uint8_t background, uint8_t foreground)
{
    return static_cast<uint8_t>((background << 4) | (foreground & 0x0F));
}

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The VGA palette in PC colour order (black, blue, green, cyan, red, ...).
inline constexpr FixedArray<Rgb, 16> vga_palette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The ANSI colour number (0-7, 8-15 bright) of a PC colour: the PC numbers
// blue as 1 and red as 4, ANSI the other way round.
[[nodiscard]] constexpr uint8_t ansi_colour(uint8_t pc_colour)
{
    constexpr uint8_t ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return static_cast<uint8_t>(ansi_of_pc[pc_colour & 7] + (pc_colour & 8));
}

// The SGR parameter that selects the PC colour among the 16 ANSI colours:
// 30-37 and 90-97 for a foreground, 40-47 and 100-107 for a background.
[[nodiscard]] constexpr int ansi_sgr_parameter(uint8_t pc_colour, bool background)
{
    const uint8_t ansi = ansi_colour(pc_colour);
    return (ansi >= 8 ? 90 : 30) + (background ? 10 : 0) + (ansi & 7);
}

} // namespace selfdoc

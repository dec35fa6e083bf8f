// The 16 PC colours on a terminal: as the 16 ANSI colours, or as the exact
// VGA palette in 24-bit colour.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace selfdoc {

enum class ColourMode : std::uint8_t { sixteen, truecolor };

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The VGA palette in PC colour order (black, blue, green, cyan, red, ...).
inline constexpr std::array<Rgb, 16> vga_palette{{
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

// The colour mode the environment asks for: COLORTERM truecolor or 24bit.
[[nodiscard]] ColourMode colour_mode_for(const char* colorterm);

// The ANSI colour number (0-7, 8-15 bright) of a PC colour.
[[nodiscard]] int ansi_colour(int pc_colour);

// Appends the SGR parameters that select the PC colour (0-15) as the
// foreground or the background, without the CSI and the final 'm'.
void append_colour_parameters(std::string& out, int pc_colour, bool background, ColourMode mode);

} // namespace selfdoc

#include "console/terminal/pc_colours.h"

#include <string_view>

namespace selfdoc {

ColourMode colour_mode_for(const char* colorterm)
{
    if (colorterm == nullptr)
        return ColourMode::sixteen;
    const std::string_view value(colorterm);
    return value == "truecolor" || value == "24bit" ? ColourMode::truecolor : ColourMode::sixteen;
}

int ansi_colour(int pc_colour)
{
    // The PC numbers blue as 1 and red as 4; ANSI the other way round.
    constexpr std::array<int, 8> ansi_of_pc{0, 4, 2, 6, 1, 5, 3, 7};
    return ansi_of_pc.at(static_cast<std::size_t>(pc_colour & 7)) + (pc_colour & 8);
}

void append_colour_parameters(std::string& out, int pc_colour, bool background, ColourMode mode)
{
    if (mode == ColourMode::truecolor) {
        const Rgb rgb = vga_palette.at(static_cast<std::size_t>(pc_colour));
        out += background ? "48;2;" : "38;2;";
        out += std::to_string(rgb.red) + ';' + std::to_string(rgb.green) + ';' + std::to_string(rgb.blue);
        return;
    }
    const int ansi = ansi_colour(pc_colour);
    const int base = (ansi >= 8 ? 90 : 30) + (background ? 10 : 0);
    out += std::to_string(base + (ansi & 7));
}

} // namespace selfdoc

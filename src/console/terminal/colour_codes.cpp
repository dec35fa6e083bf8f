#include "console/terminal/colour_codes.h"

#include <string_view>

namespace selfdoc {

ColourMode colour_mode_for(const char* colorterm)
{
    if (colorterm == nullptr)
        return ColourMode::sixteen;
    const std::string_view value(colorterm);
    return value == "truecolor" || value == "24bit" ? ColourMode::truecolor : ColourMode::sixteen;
}

void append_colour_parameters(std::string& out, int pc_colour, bool background, ColourMode mode)
{
    if (mode == ColourMode::truecolor) {
        const Rgb rgb = vga_palette[static_cast<std::size_t>(pc_colour)];
        out += background ? "48;2;" : "38;2;";
        out += std::to_string(rgb.red) + ';' + std::to_string(rgb.green) + ';' + std::to_string(rgb.blue);
        return;
    }
    out += std::to_string(ansi_sgr_parameter(static_cast<std::uint8_t>(pc_colour), background));
}

} // namespace selfdoc

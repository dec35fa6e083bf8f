#include "maker/web/web_colours.h"

#include <cstdio>

#include "rules/pc_colours.h"

namespace selfdoc {

std::string css_colour(std::uint8_t pc_colour)
{
    const Rgb rgb = vga_palette[pc_colour & 0x0F];
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
    return text;
}

std::string palette_rules()
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string rules;
    for (std::uint8_t colour = 0; colour < 16; ++colour) {
        rules += std::string(".f") + digits[colour] + "{color:" + css_colour(colour) + "}";
        rules += std::string(".b") + digits[colour] + "{background-color:" + css_colour(colour) + "}";
    }
    rules += "\n";
    return rules;
}

} // namespace selfdoc

#include "console/terminal/colour_codes.h"

namespace selfdoc {

namespace {

bool same_text(const char* a, const char* b)
{
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

} // namespace

ColourMode colour_mode_for(const char* colorterm)
{
    if (colorterm == nullptr)
        return ColourMode::sixteen;
    return same_text(colorterm, "truecolor") || same_text(colorterm, "24bit") ? ColourMode::truecolor
                                                                              : ColourMode::sixteen;
}

void append_colour_parameters(ByteBuffer& out, uint8_t pc_colour, bool background, ColourMode mode)
{
    if (mode == ColourMode::truecolor) {
        const Rgb rgb = vga_palette[pc_colour & 0x0F];
        out.append(background ? "48;2;" : "38;2;");
        out.append_number(rgb.red);
        out.append_byte(';');
        out.append_number(rgb.green);
        out.append_byte(';');
        out.append_number(rgb.blue);
        return;
    }
    out.append_number(static_cast<unsigned>(ansi_sgr_parameter(pc_colour, background)));
}

} // namespace selfdoc

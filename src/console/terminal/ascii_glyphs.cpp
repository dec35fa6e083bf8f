#include "console/terminal/ascii_glyphs.h"

namespace selfdoc {

namespace {

// 0x00 to 0x1F: the faces, suits, notes and arrows of the PC.
constexpr char low_glyphs[] = " oo*****#o#*****><|!PS-|^v><L-^v";
// 0x80 to 0xFF: letters without their accents, the Greek letters by their
// Latin ones, shades from light to dark, box lines as - = | and +.
constexpr char high_glyphs[] = "CueaaaaceeeiiiAA"
                               "EaAooouuyOUcLYPf"
                               "aiounNao?--//!<>"
                               ":%#|++++++|+++++"
                               "++++-++++++++=++"
                               "+++++++++++#_||\""
                               "aBGpSsutFOOd8fen"
                               "=+><()/~o..vn2# ";
static_assert(sizeof low_glyphs == 32 + 1 && sizeof high_glyphs == 128 + 1);

// The single box lines and the letters that draw them in the DEC
// line-drawing set: │ ┤ ┐ └ ┴ ┬ ├ ─ ┼ ┘ ┌.
struct LineGlyph {
    uint8_t byte;
    char line;
};
constexpr LineGlyph line_glyphs[] = {
    {0xB3, 'x'}, {0xB4, 'u'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'},
    {0xC3, 't'}, {0xC4, 'q'}, {0xC5, 'n'}, {0xD9, 'j'}, {0xDA, 'l'},
};

} // namespace

char ascii_glyph(uint8_t character)
{
    if (character < 0x20)
        return low_glyphs[character];
    if (character < 0x7F)
        return static_cast<char>(character);
    if (character == 0x7F)
        return '^'; // the house
    return high_glyphs[character - 0x80];
}

char line_drawing_glyph(uint8_t character)
{
    for (const LineGlyph glyph : line_glyphs) {
        if (glyph.byte == character)
            return glyph.line;
    }
    return 0;
}

} // namespace selfdoc

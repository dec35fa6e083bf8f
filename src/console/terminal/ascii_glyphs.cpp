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
    switch (character) {
    case 0xB3: return 'x'; // │
    case 0xB4: return 'u'; // ┤
    case 0xBF: return 'k'; // ┐
    case 0xC0: return 'm'; // └
    case 0xC1: return 'v'; // ┴
    case 0xC2: return 'w'; // ┬
    case 0xC3: return 't'; // ├
    case 0xC4: return 'q'; // ─
    case 0xC5: return 'n'; // ┼
    case 0xD9: return 'j'; // ┘
    case 0xDA: return 'l'; // ┌
    default: return 0;
    }
}

} // namespace selfdoc

// What the backend knows of the terminal it writes to, from the
// environment the program was started with: the colours it takes, the
// glyphs it can show one cell wide, and whether it erases in colour.
#pragma once

#include <stdint.h>

#include "console/terminal/colour_codes.h"

namespace selfdoc {

enum class GlyphSet : uint8_t {
    unicode,        // every glyph as UTF-8
    unicode_narrow, // UTF-8, but the glyphs of ambiguous width in ASCII: the
                    // terminal draws those two cells wide
    ascii,          // no byte above 0x7F: single box lines through the DEC
                    // line-drawing set, every other glyph in ASCII
};

struct TerminalTraits {
    ColourMode colours = ColourMode::sixteen;
    GlyphSet glyphs = GlyphSet::unicode;
    // Whether an erase (ECH) leaves the cells in the background in force.
    // GNU screen erases in its default colours unless told otherwise, so
    // there blanks in colour are written as spaces.
    bool erases_in_colour = true;
};

// The variables that decide it; each a null pointer when not set.
struct TerminalEnvironment {
    const char* colorterm = nullptr;
    const char* sty = nullptr; // set by GNU screen in its windows
    const char* lc_all = nullptr;
    const char* lc_ctype = nullptr;
    const char* lang = nullptr;
};

// Whether the locale's character set is UTF-8: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty names it (as in
// "en_GB.UTF-8"); with none set the locale is C, which is not.
[[nodiscard]] bool locale_is_utf8(const TerminalEnvironment& environment);

// Inside GNU screen: the 16 colours (it drops 24-bit ones) and no erase in
// colour. Outside a UTF-8 locale: ASCII glyphs.
[[nodiscard]] TerminalTraits traits_for(const TerminalEnvironment& environment);

} // namespace selfdoc

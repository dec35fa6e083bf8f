// What a character code page 437 has no glyph for becomes: its letter
// without the accent, a plain form of typographic punctuation, nothing for
// an invisible one, or the replacement glyph.
#pragma once

#include <string>

namespace selfdoc {

enum class FormKind {
    glyph,       // the code page shows it (or it is a control character)
    decomposed,  // its letter without the accent, or its letters: ř is r, ﬁ is fi
    plain,       // a plain form from the maker's own table: ’ is ', © is (c)
    removed,     // invisible (zero width, a soft hyphen, a combining accent): dropped
    replacement, // nothing near: the replacement glyph
};

// The glyph that stands for a character with no form of its own: ■.
inline constexpr char32_t replacement_glyph = 0x25A0;

// Whether the glyphs of the line-end bytes, ◙ (0x0A) and ♪ (0x0D), may
// stand: a title row may hold them; document text may not, where they would
// end a line the author never ended.
enum class LineEndGlyphs { refused, kept };

struct NearestForm {
    FormKind kind = FormKind::glyph;
    std::u32string form; // every character of it a glyph; empty when removed
};

NearestForm nearest_form(char32_t c, LineEndGlyphs line_end_glyphs);

} // namespace selfdoc

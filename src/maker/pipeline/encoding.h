// Document text in the encoding its author wrote, read into Unicode
// characters: UTF-8, UTF-16 by its byte order mark, code page 437,
// ISO-8859-1 and Windows-1252, or whichever of them the bytes show.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "maker/base/glyph_text.h"
#include "maker/base/result.h"
#include "maker/pipeline/findings.h"

namespace selfdoc {

enum class Encoding { automatic, utf8, utf16, cp437, latin1, cp1252 };

// "auto", "utf8", "utf16", "cp437", "latin1", "cp1252" and their usual
// other spellings ("utf-8", "iso-8859-1", "windows-1252"); none for
// anything else.
std::optional<Encoding> parse_encoding(std::string_view name);

// The names --encoding takes, for messages.
inline constexpr const char* encoding_names = "auto, utf8, utf16, cp437, latin1 or cp1252";

struct DecodedText {
    // Every byte of a single-byte encoding one character: the control
    // bytes (0x00-0x1F, 0x7F) as those characters, code page 437's others
    // as their glyphs; line ends as they stand.
    std::u32string text;
    Encoding encoding = Encoding::utf8; // the one read, never automatic
    // Under automatic, when the bytes are not UTF-8: which single-byte
    // encoding was taken, why, and how to choose the other.
    std::optional<Finding> note;
};

// automatic: a byte order mark of UTF-8 or UTF-16 decides; then valid UTF-8
// is read as UTF-8 (ASCII among it); anything else as code page 437 or
// Windows-1252, whichever its bytes show (accented letters between letters
// against runs of box drawing), with the note. utf8 and utf16 drop their
// byte order mark; utf16 needs one, which says its byte order. An error
// (naming no file) gives the line and the character.
Result<DecodedText> decode_text(std::span<const std::uint8_t> input, Encoding encoding);

// "U+20AC (€)"-style name of a code point, for messages.
std::string describe_code_point(char32_t code_point);

} // namespace selfdoc

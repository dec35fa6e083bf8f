// Document text in the encoding its author wrote: UTF-8 transcoded to code
// page 437 and back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maker/base/glyph_text.h"
#include "maker/base/result.h"
#include "maker/pipeline/findings.h"

namespace selfdoc {

enum class Encoding { automatic, utf8, cp437 };

// "auto", "utf8" (or "utf-8"), "cp437"; none for anything else.
std::optional<Encoding> parse_encoding(std::string_view name);

// Whether the glyphs of the line-end bytes, ◙ (0x0A) and ♪ (0x0D), may be
// transcoded: a title row may hold them, document text may not, where they
// would end a line the author never ended.
enum class LineEndGlyphs { refused, kept };

struct Transcoded {
    std::vector<std::uint8_t> bytes; // code page 437
    bool was_utf8 = false;           // the input was read as UTF-8
    // Under automatic: UTF-8 mixed with bytes that are not, read as code
    // page 437; the note names the first such byte.
    std::optional<Finding> note;
};

// automatic: a UTF-8 byte order mark is dropped; then valid UTF-8 holding a
// non-ASCII character is transcoded, any other input is taken as code page
// 437 bytes. utf8 drops the byte order mark too; cp437 takes every byte as
// it stands. An error (naming no file) gives the line and the character.
Result<Transcoded> to_cp437(std::span<const std::uint8_t> input, Encoding encoding,
                            LineEndGlyphs line_end_glyphs = LineEndGlyphs::refused);

// "U+20AC (€)"-style name of a code point, for messages.
std::string describe_code_point(char32_t code_point);

} // namespace selfdoc

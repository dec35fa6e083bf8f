// Document text in the encoding its author wrote: UTF-8 transcoded to code
// page 437 and back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selfdoc {

enum class Encoding { automatic, utf8, cp437 };

// "auto", "utf8" (or "utf-8"), "cp437"; none for anything else.
std::optional<Encoding> parse_encoding(std::string_view name);

struct Transcoded {
    bool ok = false;
    std::vector<std::uint8_t> bytes; // code page 437
    bool was_utf8 = false;           // the input was read as UTF-8
    // On failure: where, counted from 1 in lines and characters, and why.
    std::size_t line = 0;
    std::size_t column = 0;
    std::string reason;
};

// automatic: valid UTF-8 holding a non-ASCII character is transcoded, any
// other input is taken as code page 437 bytes.
Transcoded to_cp437(std::span<const std::uint8_t> input, Encoding encoding);

// Code page 437 bytes as UTF-8, each byte as the glyph the viewer shows.
// Line ends (CR and LF) stay as they are.
std::string cp437_to_utf8(std::span<const std::uint8_t> bytes);

// "U+20AC (€)"-style name of a code point, for messages.
std::string describe_code_point(char32_t code_point);

} // namespace selfdoc

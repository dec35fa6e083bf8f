// The two readings of the markup side by side on the cases where they
// differ: what the renderer shows of a line, and which marks the F-keys
// find in it.
#include "rules/markup_tokenizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace selfdoc {
namespace {

// The bytes of a line and its CR LF, with room to look two bytes ahead.
std::string stored(const std::string& line)
{
    return line + "\r\n" + std::string(2, '\0');
}

std::uint8_t at(const std::string& bytes, std::size_t index)
{
    return static_cast<std::uint8_t>(bytes[index]);
}

// What the draw reading shows: glyphs as they are, a colour code as {AT},
// a mark as [c].
std::string drawn(const std::string& line)
{
    const std::string bytes = stored(line);
    std::string out;
    for (std::size_t i = 0;;) {
        const MarkupToken token = draw_token(at(bytes, i), at(bytes, i + 1), at(bytes, i + 2));
        switch (token.kind) {
        case MarkupKind::line_end:
            return out;
        case MarkupKind::glyph:
            out += static_cast<char>(token.value);
            break;
        case MarkupKind::colour_code: {
            char code[8];
            std::snprintf(code, sizeof code, "{%02X}", token.value);
            out += code;
            break;
        }
        case MarkupKind::jump_mark:
            out += token.value == byte_cr ? std::string("[CR]")
                                          : "[" + std::string(1, static_cast<char>(token.value)) + "]";
            break;
        default:
            break;
        }
        i += token.length;
    }
}

// The marks the find reading meets, as character@offset, and where a cut
// mark ends the line.
std::string found(const std::string& line)
{
    const std::string bytes = stored(line);
    std::string out;
    for (std::size_t i = 0;;) {
        const MarkupToken token = find_token(at(bytes, i), at(bytes, i + 1), at(bytes, i + 2));
        if (token.kind == MarkupKind::line_end)
            return out;
        if (token.kind == MarkupKind::cut_mark)
            return out + "cut@" + std::to_string(i);
        if (token.kind == MarkupKind::jump_mark)
            out += std::string(1, static_cast<char>(token.value)) + "@" + std::to_string(i) + " ";
        i += token.length;
    }
}

TEST(Markup, TheDrawAndFindReadings)
{
    struct Case {
        const char* line;
        const char* drawn;
        const char* found;
    };
    const Case cases[] = {
        {"plain text", "plain text", ""},
        {"~#5at the start", "[5]at the start", "5@0 "},
        {"a ~1Ecolour~07 code", "a {1E}colour{07} code", ""},
        {"~1x: a digit after the tilde", "1x: a digit after the tilde", ""},
        {"~x and ~ alone", "~x and ~ alone", ""},
        {"tilde at the end~", "tilde at the end~", ""},
        // An escaped tilde, then plain text: no mark for either reading.
        {"~~#5", "~#5", ""},
        // An escaped tilde, then a mark at byte 2.
        {"~~~#5", "~[5]", "5@2 "},
        // The renderer hides ~#~ and shows #5; the scan reads the third
        // byte again and finds a mark whose tilde is the second one.
        {"~#~#5", "[~]#5", "~@0 5@2 "},
        // After ~# a CR is the renderer's mark character but ends the scan.
        {"cut ~#", "cut [CR]", "cut@4"},
        {"~1~#5", "1[5]", "5@2 "},
        {"~#x~#0 two", "[x][0] two", "x@0 0@3 "},
        {"~#~~#1", "[~][1]", "~@0 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawn(c.line), c.drawn) << c.line;
        EXPECT_EQ(found(c.line), c.found) << c.line;
    }
}

TEST(Markup, HexDigits)
{
    for (int byte = 0; byte < 256; ++byte) {
        const bool digit =
            (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') || (byte >= 'a' && byte <= 'f');
        EXPECT_EQ(is_hex_digit(static_cast<std::uint8_t>(byte)), digit) << byte;
    }
    EXPECT_EQ(hex_value('0'), 0);
    EXPECT_EQ(hex_value('9'), 9);
    EXPECT_EQ(hex_value('A'), 10);
    EXPECT_EQ(hex_value('f'), 15);
}

} // namespace
} // namespace selfdoc

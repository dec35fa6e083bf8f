#include "console/wasm/printed_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace selfdoc {
namespace {

// The pieces as one text, each change of attribute written as {AA} before
// the text it colours.
std::string printed(const std::string& stored, std::size_t capacity)
{
    PrintedText text(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size());
    std::string out;
    std::uint8_t bytes[64];
    int shown = 0x07;
    while (!text.done()) {
        const PrintedPiece piece = text.next_piece(bytes, capacity);
        if (piece.length == 0)
            continue;
        if (piece.attribute != shown) {
            char mark[8];
            std::snprintf(mark, sizeof mark, "{%02X}", piece.attribute);
            out += mark;
            shown = piece.attribute;
        }
        out.append(reinterpret_cast<const char*>(bytes), piece.length);
    }
    return out;
}

const std::string end_of_file_line = "        \x1A\r\n";

// Every byte as the glyph the screen shows (NUL and 0xFF blank), the
// markup read as the screen reads it and left out, the colours in
// document order, LF alone ending lines, and the end-of-file line left out
// where it ends the text.
TEST(PrintedText, GlyphsLinesColoursAndNoMarkup)
{
    struct Case {
        std::string stored;
        std::string text;
    };
    const Case cases[] = {
        {"plain\r\n" + end_of_file_line, "plain\n"},
        {"\xC9\xCD\xBB box\r\n\xC8\xCD\xBC\r\n" + end_of_file_line, "╔═╗ box\n╚═╝\n"},
        {std::string("nul ") + '\0' + " ff \xFF arrow \x1A smile \x01\r\n" + end_of_file_line,
         "nul   ff   arrow → smile ☺\n"},
        // Colour codes, escaped tildes, jump marks: as the screen shows them.
        {"a~1Eb~07c ~~ d~#1e\r\n" + end_of_file_line, "a{1E}b{07}c ~ de\n"},
        {"~1Ecolour across\r\nlines~17\r\n" + end_of_file_line, "{1E}colour across\nlines{17}\n"},
        // A tilde before a digit that starts no code hides; others show.
        {"~7z ~G1 tail~\r\n~1~2Fq\r\n" + end_of_file_line, "7z ~G1 tail~\n1{2F}q\n"},
        // A mark at the line's end takes the CR; the LF still ends it.
        {"ab~#\r\nnext\r\n" + end_of_file_line, "ab\nnext\n"},
        // A code that changes nothing starts no new piece.
        {"x~07y~1Ez~1Ew\r\n" + end_of_file_line, "xy{1E}zw\n"},
        {"no end-of-file line \x1A", "no end-of-file line →"},
        {"cut ~1", "cut 1"},
        {end_of_file_line, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printed(c.stored, 64), c.text) << c.stored;
        EXPECT_EQ(printed(c.stored, 5), c.text) << "in small pieces: " << c.stored;
    }
}

// Lines longer than a screen row are printed whole.
TEST(PrintedText, LongLinesWhole)
{
    const std::string line(300, 'x');
    EXPECT_EQ(printed(line + "~1F" + line + "\r\n" + end_of_file_line, 64), line + "{1F}" + line + "\n");
}

} // namespace
} // namespace selfdoc

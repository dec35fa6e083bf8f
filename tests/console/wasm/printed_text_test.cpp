#include "console/wasm/printed_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace selfdoc {
namespace {

std::string printed(const std::string& stored, std::size_t piece)
{
    PrintedText text(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size());
    std::string out;
    std::uint8_t bytes[64];
    while (!text.done())
        out.append(reinterpret_cast<const char*>(bytes), text.next_piece(bytes, piece));
    return out;
}

const std::string end_of_file_line = "        \x1A\r\n";

// Every byte as the glyph the screen shows (NUL and 0xFF blank), LF alone
// ending lines, and the end-of-file line left out where it ends the text.
TEST(PrintedText, GlyphsLinesAndNoEndOfFileLine)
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
        {"~1Emarkup stays~07 ~~ ~#1\r\n" + end_of_file_line, "~1Emarkup stays~07 ~~ ~#1\n"},
        {"no end-of-file line \x1A", "no end-of-file line →"},
        {end_of_file_line, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printed(c.stored, 64), c.text) << c.stored;
        EXPECT_EQ(printed(c.stored, 5), c.text) << "in small pieces: " << c.stored;
    }
}

} // namespace
} // namespace selfdoc

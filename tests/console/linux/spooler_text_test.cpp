#include "console/linux/spooler_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace selfdoc {
namespace {

std::string for_spooler(const std::string& stored, std::size_t piece = spooler_piece_capacity)
{
    SpoolerText text(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size());
    std::string out;
    std::uint8_t bytes[spooler_piece_capacity];
    while (!text.done()) {
        const std::size_t length = text.next_piece(bytes, piece);
        EXPECT_GT(length, 0U);
        out.append(reinterpret_cast<const char*>(bytes), length);
    }
    EXPECT_EQ(text.consumed(), stored.size());
    return out;
}

const std::string end_of_file_line = "        \x1A\r\n";

// The spooler takes the system's UTF-8: every byte goes as the glyph the
// screen shows, bytes from 0xF0 up too; line ends and the end-of-file
// line stay bytes.
TEST(SpoolerText, GlyphsAsUtf8LineEndsAndTheEndOfFileLineAsTheyAre)
{
    struct Case {
        std::string stored;
        std::string sent;
    };
    const Case cases[] = {
        {"plain\r\n" + end_of_file_line, "plain\r\n" + end_of_file_line},
        {"\xC9\xCD\xBB box\r\n" + end_of_file_line, "╔═╗ box\r\n" + end_of_file_line},
        {"caf\x82 \xF0\xF1\xF2\xF3\xFE\r\n" + end_of_file_line, "café ≡±≥≤■\r\n" + end_of_file_line},
        {std::string("smile \x01, arrow \x1A, nul ") + '\0' + ".\r\n" + end_of_file_line,
         "smile ☺, arrow →, nul  .\r\n" + end_of_file_line},
        {"no end-of-file line \x1A", "no end-of-file line →"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(for_spooler(c.stored), c.sent) << c.stored;
        EXPECT_EQ(for_spooler(c.stored, 7), c.sent) << "in small pieces: " << c.stored;
    }
}

} // namespace
} // namespace selfdoc

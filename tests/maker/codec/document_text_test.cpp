#include "maker/codec/document_text.h"

#include <gtest/gtest.h>

#include <string>

namespace selfdoc {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string text_of(std::span<const std::uint8_t> bytes)
{
    return {bytes.begin(), bytes.end()};
}

TEST(NormalizeDocument, LineEnds)
{
    struct Case {
        const char* name;
        std::string input;
        std::string lines; // empty with ok false: refused
        bool ok = true;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"LF", "a\nb\n", "a\r\nb\r\n"},
        {"CR LF", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"mixed", "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n"},
        {"final line kept", "a\nlast", "a\r\nlast\r\n"},
        {"empty lines", "\n\n", "\r\n\r\n"},
        // The end-of-file byte is no line end: only the reading of a file drops it.
        {"0x1A kept", "a\n\x1A", "a\r\n\x1A\r\n"},
        {"inner 0x1A kept",
         "a\x1A"
         "b\n",
         "a\x1A"
         "b\r\n"},
        {"control bytes kept", std::string("\x1B[2J\t\x00\n", 7), std::string("\x1B[2J\t\x00\r\n", 8)},
        {"lone CR refused", "a\rb\n", "", false},
        {"CR at the end refused", "a\r", "", false},
    };
    for (const Case& c : cases) {
        const auto lines = normalize_document(bytes_of(c.input));
        EXPECT_EQ(lines.ok(), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(text_of(lines.value()), c.lines) << c.name;
        } else {
            EXPECT_EQ(lines.error()->line, 1U) << c.name;
            EXPECT_EQ(lines.error()->column, 2U) << c.name;
            EXPECT_EQ(lines.error()->reason, "a carriage return that does not end the line (CR without LF)");
        }
    }
}

TEST(NormalizeDocument, OneTrailingEndOfFileByteIsDropped)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a\n\x1A", "a\n"},
        {"a\n\x1A\x1A", "a\n\x1A"},
        {"a\x1A"
         "b",
         "a\x1A"
         "b"},
        {"\x1A", ""},
        {"", ""},
    };
    for (const auto& [input, kept] : cases)
        EXPECT_EQ(text_of(without_end_of_file_byte(bytes_of(input))), kept) << input;
}

TEST(NormalizeDocument, LinesGoBackToLfLineEnds)
{
    const std::string input = "a\nb\r\n\nlast\x1A";
    const auto lines = normalize_document(bytes_of(input));
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(text_of(lines_with_lf(lines.value())), "a\nb\n\nlast\x1A\n");
}

} // namespace
} // namespace selfdoc

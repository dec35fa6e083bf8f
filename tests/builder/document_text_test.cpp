#include "builder/document_text.h"

#include <gtest/gtest.h>

#include <string>

namespace selfdoc {
namespace {

struct Case {
    const char* name;
    std::string input;
    std::string lines; // empty with ok false: refused
    bool ok = true;
};

TEST(NormalizeDocument, LineEnds)
{
    const Case cases[] = {
        {"empty", "", ""},
        {"LF", "a\nb\n", "a\r\nb\r\n"},
        {"CR LF", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"mixed", "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n"},
        {"final line kept", "a\nlast", "a\r\nlast\r\n"},
        {"empty lines", "\n\n", "\r\n\r\n"},
        {"trailing 0x1A dropped", "a\n\x1A", "a\r\n"},
        {"only one 0x1A dropped", "a\n\x1A\x1A", "a\r\n\x1A\r\n"},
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
        const std::span<const std::uint8_t> input(reinterpret_cast<const std::uint8_t*>(c.input.data()),
                                                  c.input.size());
        const DocumentText text = normalize_document(input);
        EXPECT_EQ(text.ok, c.ok) << c.name;
        if (c.ok)
            EXPECT_EQ(std::string(text.lines.begin(), text.lines.end()), c.lines) << c.name;
        else
            EXPECT_EQ(text.error_line, 1U) << c.name << ": " << text.error;
    }
}

} // namespace
} // namespace selfdoc

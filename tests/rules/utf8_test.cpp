#include "rules/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace selfdoc {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(EncodeUtf8, OneToFourBytes)
{
    struct Case {
        char32_t code_point;
        std::string utf8;
    };
    const Case cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {U'é', "é"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {U'░', "░"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        std::uint8_t out[utf8_longest] = {};
        const std::size_t length = encode_utf8(c.code_point, out);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), length), c.utf8)
            << std::hex << static_cast<std::uint32_t>(c.code_point);
        const std::vector<std::uint8_t> bytes = bytes_of(c.utf8);
        const Utf8Decoded back = decode_utf8(bytes.data(), bytes.size());
        EXPECT_EQ(back.status, Utf8Status::ok);
        EXPECT_EQ(back.code_point, c.code_point);
        EXPECT_EQ(back.length, length);
    }
}

TEST(DecodeUtf8, RefusesWhatIsNotUtf8AndSaysHowFarToSkip)
{
    struct Case {
        const char* name;
        std::string bytes;
        Utf8Status status;
        std::uint8_t length;
    };
    const Case cases[] = {
        {"continuation byte alone", "\x80", Utf8Status::invalid, 1},
        {"overlong two bytes", "\xC0\xAF", Utf8Status::invalid, 1},
        {"overlong two bytes, C1", "\xC1\xBF", Utf8Status::invalid, 1},
        {"overlong three bytes", "\xE0\x80\xAF", Utf8Status::invalid, 1},
        {"overlong four bytes", "\xF0\x80\x80\xAF", Utf8Status::invalid, 1},
        {"surrogate", "\xED\xA0\x80", Utf8Status::invalid, 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Utf8Status::invalid, 1},
        {"lead F5", "\xF5\x80\x80\x80", Utf8Status::invalid, 1},
        {"lead FF", "\xFF", Utf8Status::invalid, 1},
        {"broken after one continuation",
         "\xE2\x94"
         "A",
         Utf8Status::invalid, 2},
        {"cut short", "\xE2\x94", Utf8Status::incomplete, 2},
        {"lead only", "\xF0", Utf8Status::incomplete, 1},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> bytes = bytes_of(c.bytes);
        const Utf8Decoded decoded = decode_utf8(bytes.data(), bytes.size());
        EXPECT_EQ(decoded.status, c.status) << c.name;
        EXPECT_EQ(decoded.length, c.length) << c.name;
    }
}

} // namespace
} // namespace selfdoc

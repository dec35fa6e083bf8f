#include "maker/pipeline/document_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace selfdoc {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The title's characters, the centring's blanks before them taken off.
std::vector<std::uint8_t> shown_bytes(std::vector<std::uint8_t> title)
{
    const auto first = std::find_if(title.begin(), title.end(), [](std::uint8_t b) { return b != ' '; });
    title.erase(title.begin(), first);
    return title;
}

TEST(MakeTitle, ReadsUtf8AndRefusesWhatTheRowCannotHold)
{
    struct Case {
        std::string text;
        std::vector<std::uint8_t> bytes; // empty with a reason: refused
        std::string reason;
    };
    const Case cases[] = {
        {"Notes", {'N', 'o', 't', 'e', 's'}, ""},
        {"caf\xC3\xA9 \xE2\x98\xBA", {'c', 'a', 'f', 0x82, ' ', 0x01}, ""},
        // The glyphs of the line-end bytes and of 0x1A are a title's to show.
        {"\xE2\x97\x99\xE2\x99\xAA\xE2\x86\x92", {0x0A, 0x0D, 0x1A}, ""},
        {std::string(78, 'x'), std::vector<std::uint8_t>(78, 'x'), ""},
        {std::string(79, 'x'), {}, "has 79 characters; the title row holds 78"},
        {std::string(77, 'x') + "\xC3\xA9", {}, ""}, // 78 characters in 79 bytes
        {"tab\there", {}, "holds a control character"},
        {"del\x7F", {}, "holds a control character"},
        {"\x82t\x82", {}, "character 1: the byte 0x82 is not valid UTF-8 (a title is read as UTF-8)"},
        // A character without a glyph takes its nearest form, which counts.
        {"euro \xE2\x82\xAC", bytes_of("euro EUR"), ""},
        {std::string(76, 'x') + "\xE2\x82\xAC", {}, "has 79 characters; the title row holds 78"},
    };
    for (const Case& c : cases) {
        Findings findings;
        const auto title = make_title(c.text, findings);
        if (c.reason.empty()) {
            ASSERT_TRUE(title.ok()) << c.text << ": " << title.error()->reason;
            if (!c.bytes.empty()) {
                EXPECT_EQ(shown_bytes(title.value()), c.bytes) << c.text;
            }
        } else {
            ASSERT_FALSE(title.ok()) << c.text;
            EXPECT_EQ(title.error()->file, "--title") << c.text;
            EXPECT_EQ(title.error()->reason, c.reason) << c.text;
        }
    }
}

TEST(MakeTitle, IsCentredAndSaysWhatItReplaced)
{
    Findings findings;
    const auto title = make_title("  Caf\xC3\xA9 \xC5\x98\xC3\xAD\xC5\xA1 ", findings);
    ASSERT_TRUE(title.ok());
    // "Café Říš" is 8 characters: 35 blanks before them.
    std::vector<std::uint8_t> expected(35, ' ');
    for (const std::uint8_t b : std::vector<std::uint8_t>{'C', 'a', 'f', 0x82, ' ', 'R', 0xA1, 's'})
        expected.push_back(b);
    EXPECT_EQ(title.value(), expected);
    ASSERT_EQ(findings.count(), 2U);
    EXPECT_EQ(findings.kept()[0].subject, "--title");
    EXPECT_EQ(findings.kept()[0].message, "U+0158 (\xC5\x98) has no code page 437 glyph: it becomes R");
}

} // namespace
} // namespace selfdoc

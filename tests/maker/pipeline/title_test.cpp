#include "maker/pipeline/document_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selfdoc {
namespace {

TEST(MakeTitle, TranscodesAndRefusesWhatTheRowCannotHold)
{
    struct Case {
        std::string text;
        Encoding encoding;
        std::vector<std::uint8_t> bytes; // empty with a reason: refused
        std::string reason;
    };
    const Case cases[] = {
        {"Notes", Encoding::automatic, {'N', 'o', 't', 'e', 's'}, ""},
        {"caf\xC3\xA9 \xE2\x98\xBA", Encoding::automatic, {'c', 'a', 'f', 0x82, ' ', 0x01}, ""},
        {"\x82t\x82", Encoding::automatic, {0x82, 't', 0x82}, ""}, // code page 437 bytes
        // The glyphs of the line-end bytes and of 0x1A are a title's to show.
        {"\xE2\x97\x99\xE2\x99\xAA\xE2\x86\x92", Encoding::automatic, {0x0A, 0x0D, 0x1A}, ""},
        {std::string(78, 'x'), Encoding::automatic, std::vector<std::uint8_t>(78, 'x'), ""},
        {std::string(79, 'x'), Encoding::automatic, {}, "has 79 characters; the title row holds 78"},
        {std::string(77, 'x') + "\xC3\xA9", Encoding::automatic, {}, ""}, // 78 characters in 79 bytes
        {"tab\there", Encoding::automatic, {}, "holds a control character"},
        {"del\x7F", Encoding::automatic, {}, "holds a control character"},
        {"\x01", Encoding::cp437, {}, "holds a control character"},
        {"euro \xE2\x82\xAC",
         Encoding::automatic,
         {},
         "character 6: U+20AC (\xE2\x82\xAC) has no code page 437 glyph"},
    };
    for (const Case& c : cases) {
        const auto title = make_title(c.text, c.encoding);
        if (c.reason.empty()) {
            ASSERT_TRUE(title.ok()) << c.text << ": " << title.error()->reason;
            if (!c.bytes.empty()) {
                EXPECT_EQ(title.value(), c.bytes) << c.text;
            }
        } else {
            ASSERT_FALSE(title.ok()) << c.text;
            EXPECT_EQ(title.error()->file, "--title") << c.text;
            EXPECT_EQ(title.error()->reason, c.reason) << c.text;
        }
    }
}

} // namespace
} // namespace selfdoc

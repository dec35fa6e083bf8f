#include "maker/document_source.h"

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
        const TitleRow title = make_title(c.text, c.encoding);
        if (c.reason.empty()) {
            EXPECT_TRUE(title.ok) << c.text << ": " << title.reason;
            if (!c.bytes.empty()) {
                EXPECT_EQ(title.bytes, c.bytes) << c.text;
            }
        } else {
            EXPECT_FALSE(title.ok) << c.text;
            EXPECT_EQ(title.reason, c.reason) << c.text;
        }
    }
}

} // namespace
} // namespace selfdoc

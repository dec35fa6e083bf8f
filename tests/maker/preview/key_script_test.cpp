#include "maker/preview/key_script.h"

#include <gtest/gtest.h>

#include <vector>

namespace selfdoc {
namespace {

TEST(KeyScript, NamesBecomeTheKeysTheBiosGives)
{
    struct Case {
        const char* script;
        std::vector<Key> keys;
    };
    const Case cases[] = {
        {"", {}},
        {"Up Down Left Right", {{0x48, 0}, {0x50, 0}, {0x4B, 0}, {0x4D, 0}}},
        {"Home End NPage PPage", {{0x47, 0}, {0x4F, 0}, {0x51, 0}, {0x49, 0}}},
        {"IC DC BSpace", {{0x52, 0}, {0x53, 0}, {0x0E, 0x08}}},
        {"Enter Escape Tab Space", {{0x1C, 0x0D}, {0x01, 0x1B}, {0x0F, 0x09}, {0x39, 0x20}}},
        {"F1 F10 F11 F12", {{0x3B, 0}, {0x44, 0}, {0x85, 0}, {0x86, 0}}},
        {"S-F1 C-Home", {{0x54, 0}, {0x77, 0}}},
        {"t T C-c M-n", {{0x14, 't'}, {0x14, 'T'}, {0x2E, 0x03}, {0x31, 0}}},
        {"  'Ab 1'  N", {{0x1E, 'A'}, {0x30, 'b'}, {0x39, ' '}, {0x02, '1'}, {0x31, 'N'}}},
        {"KP4", {{0x4B, '4'}}},
    };
    for (const Case& c : cases) {
        const auto script = parse_key_script(c.script);
        ASSERT_TRUE(script.ok()) << c.script << ": " << script.error()->reason;
        EXPECT_EQ(script.value(), c.keys) << c.script;
    }
}

TEST(KeyScript, UnknownNamesAreRefused)
{
    for (const char* bad : {"Bogus", "F13", "'open", "X-Up"}) {
        const auto script = parse_key_script(bad);
        ASSERT_FALSE(script.ok()) << bad;
        EXPECT_FALSE(script.error()->reason.empty()) << bad;
    }
}

// A character no PC key types is named whole, with its code point, and the
// reason said.
TEST(KeyScript, CharactersNoKeyTypesAreNamed)
{
    const std::string prompts = "; the prompts take only the characters 0x1C to 0x7F";
    const std::pair<const char*, std::string> cases[] = {
        {"f '\xC3\xA9'", "no PC key types '\xC3\xA9' (U+00E9)" + prompts},
        {"f 'caf\xC3\xA9 au lait'", "no PC key types '\xC3\xA9' (U+00E9)" + prompts},
        {"'\xE2\x82\xAC'", "no PC key types '\xE2\x82\xAC' (U+20AC)" + prompts},
        {"\xC3\xA9", "no PC key types '\xC3\xA9' (U+00E9)" + prompts},
        {"M-\xC3\xA9", "no PC key types '\xC3\xA9' (U+00E9)" + prompts},
        {"'a\x01'", "no PC key types U+0001" + prompts},
        {"'\xE9t\xE9'", "no PC key types the byte 0xE9, which is not UTF-8" + prompts},
    };
    for (const auto& [script, reason] : cases) {
        const auto keys = parse_key_script(script);
        ASSERT_FALSE(keys.ok()) << script;
        EXPECT_EQ(keys.error()->reason, reason) << script;
    }
}

} // namespace
} // namespace selfdoc

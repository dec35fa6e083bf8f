// Keys the command tests type: the command letters and the prompt keys.
#pragma once

#include <string>
#include <vector>

#include "state/console.h"
#include "support/test_pc.h"

namespace selfdoc::test::command_keys {

inline constexpr Key find{0x21, 'f'};
inline constexpr Key cont{0x2E, 'c'};
inline constexpr Key go_to{0x31, 'n'};
inline constexpr Key print{0x14, 't'};
using keys::enter;
using keys::esc;
using keys::home;
using keys::left;
using keys::page_down;
using keys::right;

// F1 to F10 by the digit they hand over.
inline Key function_key(char digit)
{
    return Key{static_cast<std::uint8_t>(digit == '0' ? 0x44 : 0x3B + (digit - '1')), 0};
}

// Keys that type text; their scan code is none of the editing keys'.
inline std::vector<Key> typed(const std::string& text)
{
    std::vector<Key> keys;
    for (const char c : text)
        keys.push_back(Key{0x10, static_cast<std::uint8_t>(c)});
    return keys;
}

// A prompt command, its text and Enter.
inline std::vector<Key> prompted(Key command, const std::string& text)
{
    std::vector<Key> keys{command};
    const std::vector<Key> text_keys = typed(text);
    keys.insert(keys.end(), text_keys.begin(), text_keys.end());
    keys.push_back(enter);
    return keys;
}

} // namespace selfdoc::test::command_keys

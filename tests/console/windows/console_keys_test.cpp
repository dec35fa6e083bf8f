// Windows console key events to BIOS keys: one table of events as the
// console reports them, each with the (scan code, character) pair the PC
// keyboard service gives for the same key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/windows/console_keys.h"
#include "console/windows/key_events.h"

namespace selfdoc {
namespace {

namespace vk = virtual_key;
namespace ck = control_key;

struct KeyCase {
    std::string what;
    ConsoleKeyEvent event;
    Key expected;
};

constexpr uint16_t letter(char c)
{
    return static_cast<uint16_t>(vk::letter_a + (c - 'a'));
}

constexpr uint16_t function(int number)
{
    return static_cast<uint16_t>(vk::f1 + number - 1);
}

constexpr uint16_t numpad(int digit)
{
    return static_cast<uint16_t>(vk::numpad_0 + digit);
}

const std::vector<KeyCase>& key_cases()
{
    static const std::vector<KeyCase> cases{
        // Command letters count by their place: every form of T prints.
        {"t", key_down(letter('t'), u't'), {0x14, 't'}},
        {"Shift+T", key_down(letter('t'), u'T', ck::shift), {0x14, 'T'}},
        {"T with CapsLock", key_down(letter('t'), u'T', ck::caps_lock), {0x14, 'T'}},
        {"Ctrl+T", key_down(letter('t'), 0x14, ck::left_ctrl), {0x14, 0x14}},
        {"right Ctrl+T", key_down(letter('t'), 0x14, ck::right_ctrl), {0x14, 0x14}},
        {"Alt+T", key_down(letter('t'), u't', ck::left_alt), {0x14, 0}},
        {"Alt+Shift+N", key_down(letter('n'), u'N', ck::left_alt | ck::shift), {0x31, 0}},
        {"Ctrl+C as a key", key_down(letter('c'), 0x03, ck::left_ctrl), {0x2E, 0x03}},
        {"Ctrl+C from the control event", ctrl_c_key_event(), {0x2E, 0x03}},
        {"Ctrl+2 types NUL", key_down(vk::digit_0 + 2, 0, ck::left_ctrl), {0x03, 0x00}},
        {"Ctrl+1 is nothing", key_down(vk::digit_0 + 1, 0, ck::left_ctrl), {}},
        {"Alt+1", key_down(vk::digit_0 + 1, u'1', ck::left_alt), {0x78, 0}},
        // Typed characters: what the key typed, at the US key that types it.
        {"7", key_down(vk::digit_0 + 7, u'7'), {0x08, '7'}},
        {"Shift+1 types !", key_down(vk::digit_0 + 1, u'!', ck::shift), {0x02, '!'}},
        {"; on its key", key_down(vk::oem_1, u';'), {0x27, ';'}},
        {"Shift+/ types ?", key_down(vk::oem_2, u'?', ck::shift), {0x35, '?'}},
        {"AltGr+Q types @", key_down(letter('q'), u'@', ck::right_alt | ck::left_ctrl), {0x03, '@'}},
        {"a glyph of the code page", key_down(vk::oem_7, u'\u00E9'), {0x00, 0x82}},
        {"a character without a glyph", key_down(vk::oem_7, u'\u20AC'), {}},
        {"a dead key", key_down(vk::oem_7, 0), {}},
        {"Alt and the keypad make a character", key_up(vk::menu, u'\u00FC'), {0x00, 0x81}},
        {"a released letter", key_up(letter('t'), u't'), {}},
        {"Shift alone", key_down(vk::shift, 0, ck::shift), {}},
        {"Ctrl alone", key_down(vk::control, 0, ck::left_ctrl), {}},
        {"Alt alone", key_down(vk::menu, 0, ck::left_alt), {}},
        {"Ctrl+Break as a key", key_down(vk::cancel, 0x03, ck::left_ctrl), {}},
        // The keys that type no character of their own.
        {"Esc", key_down(vk::escape, 0x1B), {0x01, 0x1B}},
        {"Esc without its character", key_down(vk::escape, 0), {0x01, 0x1B}},
        {"Enter", key_down(vk::enter, 0x0D), {0x1C, 0x0D}},
        {"Ctrl+Enter", key_down(vk::enter, 0x0A, ck::left_ctrl), {0x1C, 0x0A}},
        {"Backspace", key_down(vk::backspace, 0x08), {0x0E, 0x08}},
        {"Tab", key_down(vk::tab, 0x09), {0x0F, 0x09}},
        {"Shift+Tab", key_down(vk::tab, 0x09, ck::shift), {0x0F, 0x00}},
        {"Space", key_down(vk::space, u' '), {0x39, ' '}},
        {"F1", key_down(function(1)), {0x3B, 0}},
        {"F10", key_down(function(10)), {0x44, 0}},
        {"Shift+F1", key_down(function(1), 0, ck::shift), {0x54, 0}},
        {"Ctrl+F1", key_down(function(1), 0, ck::left_ctrl), {0x5E, 0}},
        {"Alt+F10", key_down(function(10), 0, ck::left_alt), {0x71, 0}},
        {"F11", key_down(function(11)), {0x85, 0}},
        {"F12", key_down(function(12)), {0x86, 0}},
        {"Shift+F11", key_down(function(11), 0, ck::shift), {0x87, 0}},
        {"Ctrl+F12", key_down(function(12), 0, ck::left_ctrl), {0x8A, 0}},
        {"Alt+F12", key_down(function(12), 0, ck::left_alt), {0x8C, 0}},
        {"F13 is nothing", key_down(function(13)), {}},
        {"gray Up", key_down(vk::up, 0, ck::enhanced), {0x48, 0}},
        {"gray PgDn", key_down(vk::page_down, 0, ck::enhanced), {0x51, 0}},
        {"gray Home with Ctrl", key_down(vk::home, 0, ck::enhanced | ck::left_ctrl), {0x77, 0}},
        {"gray Delete", key_down(vk::del, 0, ck::enhanced), {0x53, 0}},
        {"gray Insert", key_down(vk::insert, 0, ck::enhanced), {0x52, 0}},
        {"Ctrl+Left", key_down(vk::left, 0, ck::enhanced | ck::left_ctrl), {0x73, 0}},
        {"Ctrl+PgUp", key_down(vk::page_up, 0, ck::enhanced | ck::left_ctrl), {0x84, 0}},
        // The keypad with NumLock on types digits on the cursor keys' codes.
        {"keypad 7, NumLock on", key_down(numpad(7), u'7', ck::num_lock), {0x47, '7'}},
        {"keypad 3, NumLock on", key_down(numpad(3), u'3', ck::num_lock), {0x51, '3'}},
        {"keypad 0, NumLock on", key_down(numpad(0), u'0', ck::num_lock), {0x52, '0'}},
        {"keypad 5, NumLock on", key_down(numpad(5), u'5', ck::num_lock), {0x4C, '5'}},
        {"keypad point, NumLock on", key_down(vk::decimal, u'.', ck::num_lock), {0x53, '.'}},
        {"Shift+keypad 8, NumLock on", key_down(vk::up, 0, ck::num_lock | ck::shift), {0x48, 0}},
        {"Ctrl+keypad 9, NumLock on", key_down(numpad(9), 0, ck::num_lock | ck::left_ctrl), {0x84, 0}},
        {"Alt+keypad 1 while a character is made", key_down(numpad(1), 0, ck::num_lock | ck::left_alt), {}},
        // With NumLock off, the cursor keys.
        {"keypad 7, NumLock off", key_down(vk::home), {0x47, 0}},
        {"keypad 2, NumLock off", key_down(vk::down), {0x50, 0}},
        {"keypad 5, NumLock off", key_down(vk::clear), {0x4C, 0}},
        {"keypad point, NumLock off", key_down(vk::del), {0x53, 0}},
        {"Ctrl+keypad 5, NumLock off", key_down(vk::clear, 0, ck::left_ctrl), {0x8F, 0}},
        // The keypad's operators and Enter, whatever NumLock says.
        {"keypad /", key_down(vk::divide, u'/', ck::enhanced), {0x35, '/'}},
        {"keypad *", key_down(vk::multiply, u'*'), {0x37, '*'}},
        {"keypad -", key_down(vk::subtract, u'-'), {0x4A, '-'}},
        {"keypad +", key_down(vk::add, u'+'), {0x4E, '+'}},
        {"Ctrl+keypad +", key_down(vk::add, 0, ck::left_ctrl), {0x90, 0}},
        {"keypad Enter", key_down(vk::enter, 0x0D, ck::enhanced), {0x1C, 0x0D}},
        {"Alt+keypad Enter", key_down(vk::enter, 0, ck::enhanced | ck::left_alt), {0xA6, 0}},
        {"Alt+Enter", key_down(vk::enter, 0, ck::left_alt), {0x1C, 0}},
    };
    return cases;
}

TEST(ConsoleKeys, EveryEventGivesTheKeyTheBiosGives)
{
    for (const KeyCase& c : key_cases()) {
        const Key key = bios_key_for(c.event);
        EXPECT_EQ(key.scan, c.expected.scan) << c.what;
        EXPECT_EQ(key.character, c.expected.character) << c.what;
    }
}

TEST(ConsoleKeys, EveryLetterAndDigitKeyIsTheTablesKey)
{
    const char* scans = "\x1E\x30\x2E\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1F\x14\x16"
                        "\x2F\x11\x2D\x15\x2C";
    for (char c = 'a'; c <= 'z'; ++c) {
        const Key key = bios_key_for(key_down(letter(c), static_cast<char16_t>(c)));
        EXPECT_EQ(key.scan, static_cast<uint8_t>(scans[c - 'a'])) << c;
        EXPECT_EQ(key.character, static_cast<uint8_t>(c)) << c;
    }
    for (int digit = 0; digit <= 9; ++digit) {
        const Key key = bios_key_for(
            key_down(static_cast<uint16_t>(vk::digit_0 + digit), static_cast<char16_t>('0' + digit)));
        EXPECT_EQ(key.scan, digit == 0 ? 0x0B : 1 + digit) << digit;
    }
}

} // namespace
} // namespace selfdoc

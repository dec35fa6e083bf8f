#include "console/windows/console_keys.h"

#include "rules/code_page_437.h"
#include "rules/fixed_array.h"
#include "rules/pc_keyboard.h"

namespace selfdoc {

namespace {

struct NamedKey {
    uint16_t virtual_key;
    PcKey key;
};

// The keys that type no character of their own. The gray cursor keys and
// the keypad's with NumLock off share their codes, and the BIOS keyboard
// read gives the same keys for both.
constexpr FixedArray<NamedKey, 21> named_keys{{
    {virtual_key::backspace, PcKey::backspace},
    {virtual_key::tab, PcKey::tab},
    {virtual_key::clear, PcKey::keypad_centre},
    {virtual_key::escape, PcKey::escape},
    {virtual_key::space, PcKey::space},
    {virtual_key::page_up, PcKey::page_up},
    {virtual_key::page_down, PcKey::page_down},
    {virtual_key::end, PcKey::end},
    {virtual_key::home, PcKey::home},
    {virtual_key::left, PcKey::left},
    {virtual_key::up, PcKey::up},
    {virtual_key::right, PcKey::right},
    {virtual_key::down, PcKey::down},
    {virtual_key::insert, PcKey::insert},
    {virtual_key::del, PcKey::del},
    {virtual_key::multiply, PcKey::keypad_star},
    {virtual_key::add, PcKey::keypad_plus},
    {virtual_key::subtract, PcKey::keypad_minus},
    {virtual_key::decimal, PcKey::keypad_point},
    {virtual_key::divide, PcKey::keypad_slash},
    {virtual_key::enter, PcKey::enter}, // the keypad's Enter is told apart below
}};

// The typewriter keys by their US virtual-key codes, each with the
// character it types unshifted.
struct TypewriterCode {
    uint16_t virtual_key;
    char base;
};

constexpr FixedArray<TypewriterCode, 11> punctuation_keys{{
    {virtual_key::oem_1, ';'},
    {virtual_key::oem_plus, '='},
    {virtual_key::oem_comma, ','},
    {virtual_key::oem_minus, '-'},
    {virtual_key::oem_period, '.'},
    {virtual_key::oem_2, '/'},
    {virtual_key::oem_3, '`'},
    {virtual_key::oem_4, '['},
    {virtual_key::oem_5, '\\'},
    {virtual_key::oem_6, ']'},
    {virtual_key::oem_7, '\''},
}};

constexpr int function_keys = 12;
constexpr int keypad_digits = 10;
constexpr int letters = 26;
constexpr int digits = 10;

Modifiers modifiers_of(uint32_t state)
{
    Modifiers modifiers;
    modifiers.shift = (state & control_key::shift) != 0;
    modifiers.ctrl = (state & (control_key::left_ctrl | control_key::right_ctrl)) != 0;
    modifiers.alt = (state & (control_key::left_alt | control_key::right_alt)) != 0;
    return modifiers;
}

// The key that types no character of its own; false for every other.
bool named_key(const ConsoleKeyEvent& event, PcKey& key)
{
    const uint16_t code = event.virtual_key;
    if (code >= virtual_key::f1 && code < virtual_key::f1 + function_keys) {
        key = function_key(code - virtual_key::f1);
        return true;
    }
    if (code >= virtual_key::numpad_0 && code < virtual_key::numpad_0 + keypad_digits) {
        key = keypad_digit(code - virtual_key::numpad_0);
        return true;
    }
    if (code == virtual_key::enter && (event.control_state & control_key::enhanced) != 0) {
        key = PcKey::keypad_enter;
        return true;
    }
    for (const NamedKey& entry : named_keys) {
        if (entry.virtual_key == code) {
            key = entry.key;
            return true;
        }
    }
    return false;
}

// The character a typewriter key types unshifted on a US keyboard.
bool typewriter_base(uint16_t code, char& base)
{
    if (code >= virtual_key::letter_a && code < virtual_key::letter_a + letters) {
        base = static_cast<char>('a' + (code - virtual_key::letter_a));
        return true;
    }
    if (code >= virtual_key::digit_0 && code < virtual_key::digit_0 + digits) {
        base = static_cast<char>('0' + (code - virtual_key::digit_0));
        return true;
    }
    for (const TypewriterCode& entry : punctuation_keys) {
        if (entry.virtual_key == code) {
            base = entry.base;
            return true;
        }
    }
    return false;
}

bool is_printable(char16_t character)
{
    return character >= 0x20 && character != 0x7F;
}

// A character typed: an ASCII one as the key of the US keyboard that types
// it, any other glyph of the code page with scan code 0, as a keyboard
// driver for another layout gives it.
Key typed_key(char16_t character)
{
    if (!is_printable(character))
        return {};
    if (character < 0x7F) {
        const Key key = bios_key(press_for_character(static_cast<char>(character)));
        if (key.scan != scan::none)
            return key;
    }
    uint8_t byte = 0;
    if (!typed_byte(character, byte))
        return {};
    return Key{scan::none, byte};
}

} // namespace

Key bios_key_for(const ConsoleKeyEvent& event)
{
    if (!event.key_down) {
        // The character made with Alt and the keypad comes with Alt's release.
        if (event.virtual_key == virtual_key::menu)
            return typed_key(event.character);
        return {};
    }
    const Modifiers modifiers = modifiers_of(event.control_state);
    PcKey key{};
    if (named_key(event, key))
        return bios_key(press_of(key, modifiers));
    // AltGr is Ctrl and Alt together; the character it types counts. A
    // modifier alone, Ctrl+Break and a dead key type no character.
    const bool alt_gr_character = modifiers.ctrl && modifiers.alt && is_printable(event.character);
    char base = 0;
    if (typewriter_base(event.virtual_key, base) && (modifiers.ctrl || modifiers.alt) && !alt_gr_character)
        return bios_key(press_of_typewriter(base, modifiers));
    return typed_key(event.character);
}

ConsoleKeyEvent ctrl_c_key_event()
{
    ConsoleKeyEvent event;
    event.key_down = true;
    event.repeat_count = 1;
    event.virtual_key = static_cast<uint16_t>(virtual_key::letter_a + ('c' - 'a'));
    event.virtual_scan = scan::letter_c;
    event.character = 0x03;
    event.control_state = control_key::left_ctrl;
    return event;
}

} // namespace selfdoc

#include "rules/pc_keyboard.h"

#include "rules/fixed_array.h"

namespace selfdoc {
namespace {

constexpr Key none{};

constexpr Key key(uint8_t scan, uint8_t character = 0)
{
    return Key{scan, character};
}

// The four columns of the BIOS table; a scan code of 0 marks "no key".
struct KeyColumns {
    Key normal;
    Key shifted;
    Key ctrl;
    Key alt;
};

// Indexed by PcKey. The columns for Shift, Ctrl and Alt hold the BIOS's
// own codes for the modified keys.
constexpr FixedArray<KeyColumns, 44> function_table{{
    {key(scan::esc, 0x1B), key(scan::esc, 0x1B), key(scan::esc, 0x1B), key(scan::esc)},
    {key(scan::enter, 0x0D), key(scan::enter, 0x0D), key(scan::enter, 0x0A), key(scan::enter)},
    {key(scan::tab, 0x09), key(scan::tab), key(0x94), key(0xA5)},
    {key(scan::backspace, 0x08), key(scan::backspace, 0x08), key(scan::backspace, 0x7F),
     key(scan::backspace)},
    {key(scan::space, ' '), key(scan::space, ' '), key(scan::space, ' '), key(scan::space, ' ')},
    {key(scan::function_key(1)), key(scan::shift_f1), key(scan::ctrl_f1), key(scan::alt_f1)},
    {key(scan::function_key(2)), key(scan::shift_f1 + 1), key(scan::ctrl_f1 + 1), key(scan::alt_f1 + 1)},
    {key(scan::function_key(3)), key(scan::shift_f1 + 2), key(scan::ctrl_f1 + 2), key(scan::alt_f1 + 2)},
    {key(scan::function_key(4)), key(scan::shift_f1 + 3), key(scan::ctrl_f1 + 3), key(scan::alt_f1 + 3)},
    {key(scan::function_key(5)), key(scan::shift_f1 + 4), key(scan::ctrl_f1 + 4), key(scan::alt_f1 + 4)},
    {key(scan::function_key(6)), key(scan::shift_f1 + 5), key(scan::ctrl_f1 + 5), key(scan::alt_f1 + 5)},
    {key(scan::function_key(7)), key(scan::shift_f1 + 6), key(scan::ctrl_f1 + 6), key(scan::alt_f1 + 6)},
    {key(scan::function_key(8)), key(scan::shift_f1 + 7), key(scan::ctrl_f1 + 7), key(scan::alt_f1 + 7)},
    {key(scan::function_key(9)), key(scan::shift_f1 + 8), key(scan::ctrl_f1 + 8), key(scan::alt_f1 + 8)},
    {key(scan::function_key(10)), key(scan::shift_f1 + 9), key(scan::ctrl_f1 + 9), key(scan::alt_f1 + 9)},
    {key(scan::f11), key(0x87), key(0x89), key(0x8B)},
    {key(scan::f12), key(0x88), key(0x8A), key(0x8C)},
    {key(scan::up), key(scan::up), key(0x8D), key(0x98)},
    {key(scan::down), key(scan::down), key(0x91), key(0xA0)},
    {key(scan::left), key(scan::left), key(scan::ctrl_left), key(0x9B)},
    {key(scan::right), key(scan::right), key(scan::ctrl_right), key(0x9D)},
    {key(scan::home), key(scan::home), key(scan::ctrl_home), key(0x97)},
    {key(scan::end), key(scan::end), key(scan::ctrl_end), key(0x9F)},
    {key(scan::page_up), key(scan::page_up), key(scan::ctrl_page_up), key(0x99)},
    {key(scan::page_down), key(scan::page_down), key(scan::ctrl_page_down), key(0xA1)},
    {key(scan::insert), key(scan::insert), key(0x92), key(0xA2)},
    {key(scan::del), key(scan::del), key(0x93), key(0xA3)},
    {key(scan::keypad_centre), key(scan::keypad_centre), key(0x8F), none}, // keypad 5, NumLock off
    {key(scan::slash, '/'), key(scan::slash, '/'), key(0x95), key(0xA4)},  // keypad /
    {key(scan::keypad_star, '*'), key(scan::keypad_star, '*'), key(0x96), key(scan::keypad_star)},
    {key(scan::keypad_minus, '-'), key(scan::keypad_minus, '-'), key(0x8E), key(scan::keypad_minus)},
    {key(scan::keypad_plus, '+'), key(scan::keypad_plus, '+'), key(0x90), key(scan::keypad_plus)},
    {key(scan::enter, 0x0D), key(scan::enter, 0x0D), key(scan::enter, 0x0A), key(0xA6)}, // keypad Enter
    // The keypad digits with NumLock on: Shift gives the movement keys.
    {key(scan::insert, '0'), key(scan::insert), key(0x92), none},
    {key(scan::end, '1'), key(scan::end), key(scan::ctrl_end), none},
    {key(scan::down, '2'), key(scan::down), key(0x91), none},
    {key(scan::page_down, '3'), key(scan::page_down), key(scan::ctrl_page_down), none},
    {key(scan::left, '4'), key(scan::left), key(scan::ctrl_left), none},
    {key(scan::keypad_centre, '5'), key(scan::keypad_centre), key(0x8F), none},
    {key(scan::right, '6'), key(scan::right), key(scan::ctrl_right), none},
    {key(scan::home, '7'), key(scan::home), key(scan::ctrl_home), none},
    {key(scan::up, '8'), key(scan::up), key(0x8D), none},
    {key(scan::page_up, '9'), key(scan::page_up), key(scan::ctrl_page_up), none},
    {key(scan::del, '.'), key(scan::del), key(0x93), none},
}};

// A key of the typewriter area: what it types, unshifted and shifted, its
// scan code, the control byte Ctrl gives (-1: none) and its Alt scan code.
struct TypewriterKey {
    char base;
    char shifted;
    uint8_t scan;
    int ctrl;
    uint8_t alt_scan;
};

constexpr FixedArray<TypewriterKey, 47> typewriter_table{{
    {'1', '!', scan::digit_1, -1, 0x78},
    {'2', '@', scan::digit_1 + 1, 0x00, 0x79},
    {'3', '#', scan::digit_1 + 2, -1, 0x7A},
    {'4', '$', scan::digit_1 + 3, -1, 0x7B},
    {'5', '%', scan::digit_1 + 4, -1, 0x7C},
    {'6', '^', scan::digit_1 + 5, 0x1E, 0x7D},
    {'7', '&', scan::digit_1 + 6, -1, 0x7E},
    {'8', '*', scan::digit_1 + 7, -1, 0x7F},
    {'9', '(', scan::digit_1 + 8, -1, 0x80},
    {'0', ')', scan::digit_0, -1, 0x81},
    {'-', '_', scan::minus, 0x1F, 0x82},
    {'=', '+', scan::equals, -1, 0x83},
    {'q', 'Q', scan::letter_q, 0x11, scan::letter_q},
    {'w', 'W', scan::letter_w, 0x17, scan::letter_w},
    {'e', 'E', scan::letter_e, 0x05, scan::letter_e},
    {'r', 'R', scan::letter_r, 0x12, scan::letter_r},
    {'t', 'T', scan::letter_t, 0x14, scan::letter_t},
    {'y', 'Y', scan::letter_y, 0x19, scan::letter_y},
    {'u', 'U', scan::letter_u, 0x15, scan::letter_u},
    {'i', 'I', scan::letter_i, 0x09, scan::letter_i},
    {'o', 'O', scan::letter_o, 0x0F, scan::letter_o},
    {'p', 'P', scan::letter_p, 0x10, scan::letter_p},
    {'[', '{', scan::left_bracket, 0x1B, scan::left_bracket},
    {']', '}', scan::right_bracket, 0x1D, scan::right_bracket},
    {'a', 'A', scan::letter_a, 0x01, scan::letter_a},
    {'s', 'S', scan::letter_s, 0x13, scan::letter_s},
    {'d', 'D', scan::letter_d, 0x04, scan::letter_d},
    {'f', 'F', scan::letter_f, 0x06, scan::letter_f},
    {'g', 'G', scan::letter_g, 0x07, scan::letter_g},
    {'h', 'H', scan::letter_h, 0x08, scan::letter_h},
    {'j', 'J', scan::letter_j, 0x0A, scan::letter_j},
    {'k', 'K', scan::letter_k, 0x0B, scan::letter_k},
    {'l', 'L', scan::letter_l, 0x0C, scan::letter_l},
    {';', ':', scan::semicolon, -1, scan::semicolon},
    {'\'', '"', scan::apostrophe, -1, scan::apostrophe},
    {'`', '~', scan::grave, -1, scan::grave},
    {'\\', '|', scan::backslash, 0x1C, scan::backslash},
    {'z', 'Z', scan::letter_z, 0x1A, scan::letter_z},
    {'x', 'X', scan::letter_x, 0x18, scan::letter_x},
    {'c', 'C', scan::letter_c, 0x03, scan::letter_c},
    {'v', 'V', scan::letter_v, 0x16, scan::letter_v},
    {'b', 'B', scan::letter_b, 0x02, scan::letter_b},
    {'n', 'N', scan::letter_n, 0x0E, scan::letter_n},
    {'m', 'M', scan::letter_m, 0x0D, scan::letter_m},
    {',', '<', scan::comma, -1, scan::comma},
    {'.', '>', scan::period, -1, scan::period},
    {'/', '?', scan::slash, -1, scan::slash},
}};

const TypewriterKey* find_typewriter(char character, bool shifted)
{
    for (const TypewriterKey& entry : typewriter_table) {
        if ((shifted ? entry.shifted : entry.base) == character)
            return &entry;
    }
    return nullptr;
}

Key typewriter_key(const TypewriterKey& entry, Modifiers modifiers)
{
    if (modifiers.alt)
        return key(entry.alt_scan);
    if (modifiers.ctrl)
        return entry.ctrl < 0 ? none : key(entry.scan, static_cast<uint8_t>(entry.ctrl));
    return key(entry.scan, static_cast<uint8_t>(modifiers.shift ? entry.shifted : entry.base));
}

Key pc_key(PcKey which, Modifiers modifiers)
{
    const KeyColumns& columns = function_table[static_cast<int>(which)];
    if (modifiers.alt)
        return columns.alt;
    if (modifiers.ctrl)
        return columns.ctrl;
    return modifiers.shift ? columns.shifted : columns.normal;
}

} // namespace

KeyPress press_of_typewriter(char base, Modifiers modifiers)
{
    KeyPress press;
    press.valid = true;
    press.base = base;
    press.modifiers = modifiers;
    return press;
}

KeyPress press_of(PcKey key, Modifiers modifiers)
{
    KeyPress press;
    press.valid = true;
    press.is_function = true;
    press.function = key;
    press.modifiers = modifiers;
    return press;
}

PcKey function_key(int index)
{
    return static_cast<PcKey>(static_cast<int>(PcKey::f1) + index);
}

PcKey keypad_digit(int digit)
{
    return static_cast<PcKey>(static_cast<int>(PcKey::keypad_0) + digit);
}

PcKey keypad_move(int digit)
{
    constexpr PcKey moves[10] = {
        PcKey::insert,        PcKey::end,   PcKey::down, PcKey::page_down, PcKey::left,
        PcKey::keypad_centre, PcKey::right, PcKey::home, PcKey::up,        PcKey::page_up,
    };
    return moves[digit];
}

Key bios_key(KeyPress press)
{
    if (!press.valid)
        return none;
    if (press.is_function)
        return pc_key(press.function, press.modifiers);
    if (press.base == ' ')
        return pc_key(PcKey::space, press.modifiers);
    const TypewriterKey* entry = find_typewriter(press.base, false);
    if (entry == nullptr)
        return none;
    return typewriter_key(*entry, press.modifiers);
}

KeyPress press_for_character(char character)
{
    if (character == ' ')
        return press_of(PcKey::space);
    if (const TypewriterKey* entry = find_typewriter(character, false))
        return press_of_typewriter(entry->base);
    if (const TypewriterKey* entry = find_typewriter(character, true))
        return press_of_typewriter(entry->base, Modifiers{.shift = true});
    return {};
}

KeyPress press_for_byte(uint8_t byte)
{
    switch (byte) {
    case 0x00:
        return press_of_typewriter('2', Modifiers{.ctrl = true});
    case 0x08:
    case 0x7F:
        return press_of(PcKey::backspace);
    case 0x09:
        return press_of(PcKey::tab);
    case 0x0D:
        return press_of(PcKey::enter);
    case 0x1B:
        return {};
    default:
        break;
    }
    if (byte < 0x20) {
        for (const TypewriterKey& entry : typewriter_table) {
            if (entry.ctrl == byte)
                return press_of_typewriter(entry.base, Modifiers{.ctrl = true});
        }
        return {};
    }
    if (byte > 0x7E)
        return {};
    return press_for_character(static_cast<char>(byte));
}

} // namespace selfdoc

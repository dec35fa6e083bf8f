#include "rules/pc_keyboard.h"

#include <array>

namespace selfdoc {
namespace {

constexpr Key none{};

constexpr Key key(std::uint8_t scan, std::uint8_t character = 0)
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

// Indexed by PcKey.
constexpr std::array<KeyColumns, 44> function_table{{
    {key(0x01, 0x1B), key(0x01, 0x1B), key(0x01, 0x1B), key(0x01)},       // Esc
    {key(0x1C, 0x0D), key(0x1C, 0x0D), key(0x1C, 0x0A), key(0x1C)},       // Enter
    {key(0x0F, 0x09), key(0x0F), key(0x94), key(0xA5)},                   // Tab
    {key(0x0E, 0x08), key(0x0E, 0x08), key(0x0E, 0x7F), key(0x0E)},       // Backspace
    {key(0x39, 0x20), key(0x39, 0x20), key(0x39, 0x20), key(0x39, 0x20)}, // Space
    {key(0x3B), key(0x54), key(0x5E), key(0x68)},                         // F1
    {key(0x3C), key(0x55), key(0x5F), key(0x69)},
    {key(0x3D), key(0x56), key(0x60), key(0x6A)},
    {key(0x3E), key(0x57), key(0x61), key(0x6B)},
    {key(0x3F), key(0x58), key(0x62), key(0x6C)},
    {key(0x40), key(0x59), key(0x63), key(0x6D)},
    {key(0x41), key(0x5A), key(0x64), key(0x6E)},
    {key(0x42), key(0x5B), key(0x65), key(0x6F)},
    {key(0x43), key(0x5C), key(0x66), key(0x70)},
    {key(0x44), key(0x5D), key(0x67), key(0x71)}, // F10
    {key(0x85), key(0x87), key(0x89), key(0x8B)}, // F11
    {key(0x86), key(0x88), key(0x8A), key(0x8C)}, // F12
    {key(0x48), key(0x48), key(0x8D), key(0x98)}, // Up
    {key(0x50), key(0x50), key(0x91), key(0xA0)}, // Down
    {key(0x4B), key(0x4B), key(0x73), key(0x9B)}, // Left
    {key(0x4D), key(0x4D), key(0x74), key(0x9D)}, // Right
    {key(0x47), key(0x47), key(0x77), key(0x97)}, // Home
    {key(0x4F), key(0x4F), key(0x75), key(0x9F)}, // End
    {key(0x49), key(0x49), key(0x84), key(0x99)}, // PgUp
    {key(0x51), key(0x51), key(0x76), key(0xA1)}, // PgDn
    {key(0x52), key(0x52), key(0x92), key(0xA2)}, // Ins
    {key(0x53), key(0x53), key(0x93), key(0xA3)}, // Del
    {key(0x4C), key(0x4C), key(0x8F), none},      // keypad 5, NumLock off
    {key(0x35, '/'), key(0x35, '/'), key(0x95), key(0xA4)},
    {key(0x37, '*'), key(0x37, '*'), key(0x96), key(0x37)},
    {key(0x4A, '-'), key(0x4A, '-'), key(0x8E), key(0x4A)},
    {key(0x4E, '+'), key(0x4E, '+'), key(0x90), key(0x4E)},
    {key(0x1C, 0x0D), key(0x1C, 0x0D), key(0x1C, 0x0A), key(0xA6)}, // keypad Enter
    // The keypad digits with NumLock on: Shift gives the movement keys.
    {key(0x52, '0'), key(0x52), key(0x92), none},
    {key(0x4F, '1'), key(0x4F), key(0x75), none},
    {key(0x50, '2'), key(0x50), key(0x91), none},
    {key(0x51, '3'), key(0x51), key(0x76), none},
    {key(0x4B, '4'), key(0x4B), key(0x73), none},
    {key(0x4C, '5'), key(0x4C), key(0x8F), none},
    {key(0x4D, '6'), key(0x4D), key(0x74), none},
    {key(0x47, '7'), key(0x47), key(0x77), none},
    {key(0x48, '8'), key(0x48), key(0x8D), none},
    {key(0x49, '9'), key(0x49), key(0x84), none},
    {key(0x53, '.'), key(0x53), key(0x93), none},
}};

// A key of the typewriter area: what it types, unshifted and shifted, its
// scan code, the control byte Ctrl gives (-1: none) and its Alt scan code.
struct TypewriterKey {
    char base;
    char shifted;
    std::uint8_t scan;
    int ctrl;
    std::uint8_t alt_scan;
};

constexpr std::array<TypewriterKey, 47> typewriter_table{{
    {'1', '!', 0x02, -1, 0x78},    {'2', '@', 0x03, 0x00, 0x79}, {'3', '#', 0x04, -1, 0x7A},
    {'4', '$', 0x05, -1, 0x7B},    {'5', '%', 0x06, -1, 0x7C},   {'6', '^', 0x07, 0x1E, 0x7D},
    {'7', '&', 0x08, -1, 0x7E},    {'8', '*', 0x09, -1, 0x7F},   {'9', '(', 0x0A, -1, 0x80},
    {'0', ')', 0x0B, -1, 0x81},    {'-', '_', 0x0C, 0x1F, 0x82}, {'=', '+', 0x0D, -1, 0x83},
    {'q', 'Q', 0x10, 0x11, 0x10},  {'w', 'W', 0x11, 0x17, 0x11}, {'e', 'E', 0x12, 0x05, 0x12},
    {'r', 'R', 0x13, 0x12, 0x13},  {'t', 'T', 0x14, 0x14, 0x14}, {'y', 'Y', 0x15, 0x19, 0x15},
    {'u', 'U', 0x16, 0x15, 0x16},  {'i', 'I', 0x17, 0x09, 0x17}, {'o', 'O', 0x18, 0x0F, 0x18},
    {'p', 'P', 0x19, 0x10, 0x19},  {'[', '{', 0x1A, 0x1B, 0x1A}, {']', '}', 0x1B, 0x1D, 0x1B},
    {'a', 'A', 0x1E, 0x01, 0x1E},  {'s', 'S', 0x1F, 0x13, 0x1F}, {'d', 'D', 0x20, 0x04, 0x20},
    {'f', 'F', 0x21, 0x06, 0x21},  {'g', 'G', 0x22, 0x07, 0x22}, {'h', 'H', 0x23, 0x08, 0x23},
    {'j', 'J', 0x24, 0x0A, 0x24},  {'k', 'K', 0x25, 0x0B, 0x25}, {'l', 'L', 0x26, 0x0C, 0x26},
    {';', ':', 0x27, -1, 0x27},    {'\'', '"', 0x28, -1, 0x28},  {'`', '~', 0x29, -1, 0x29},
    {'\\', '|', 0x2B, 0x1C, 0x2B}, {'z', 'Z', 0x2C, 0x1A, 0x2C}, {'x', 'X', 0x2D, 0x18, 0x2D},
    {'c', 'C', 0x2E, 0x03, 0x2E},  {'v', 'V', 0x2F, 0x16, 0x2F}, {'b', 'B', 0x30, 0x02, 0x30},
    {'n', 'N', 0x31, 0x0E, 0x31},  {'m', 'M', 0x32, 0x0D, 0x32}, {',', '<', 0x33, -1, 0x33},
    {'.', '>', 0x34, -1, 0x34},    {'/', '?', 0x35, -1, 0x35},
}};

std::optional<Key> present(Key value)
{
    if (value.scan == 0)
        return std::nullopt;
    return value;
}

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
        return entry.ctrl < 0 ? none : key(entry.scan, static_cast<std::uint8_t>(entry.ctrl));
    return key(entry.scan, static_cast<std::uint8_t>(modifiers.shift ? entry.shifted : entry.base));
}

std::optional<Key> pc_key(PcKey which, Modifiers modifiers)
{
    const KeyColumns& columns = function_table.at(static_cast<std::size_t>(which));
    if (modifiers.alt)
        return present(columns.alt);
    if (modifiers.ctrl)
        return present(columns.ctrl);
    return present(modifiers.shift ? columns.shifted : columns.normal);
}

} // namespace

KeyPress press_of(PcKey key, Modifiers modifiers)
{
    return KeyPress{key, 0, modifiers};
}

PcKey function_key(int index)
{
    return static_cast<PcKey>(static_cast<int>(PcKey::f1) + index);
}

PcKey keypad_digit(int digit)
{
    return static_cast<PcKey>(static_cast<int>(PcKey::keypad_0) + digit);
}

std::optional<Key> bios_key(KeyPress press)
{
    if (press.function)
        return pc_key(*press.function, press.modifiers);
    if (press.base == ' ')
        return pc_key(PcKey::space, press.modifiers);
    const TypewriterKey* entry = find_typewriter(press.base, false);
    if (entry == nullptr)
        return std::nullopt;
    return present(typewriter_key(*entry, press.modifiers));
}

std::optional<KeyPress> press_for_character(char character)
{
    if (character == ' ')
        return press_of(PcKey::space);
    if (const TypewriterKey* entry = find_typewriter(character, false))
        return KeyPress{std::nullopt, entry->base, {}};
    if (const TypewriterKey* entry = find_typewriter(character, true))
        return KeyPress{std::nullopt, entry->base, Modifiers{.shift = true}};
    return std::nullopt;
}

std::optional<KeyPress> press_for_byte(std::uint8_t byte)
{
    switch (byte) {
    case 0x00:
        return KeyPress{std::nullopt, '2', Modifiers{.ctrl = true}};
    case 0x08:
    case 0x7F:
        return press_of(PcKey::backspace);
    case 0x09:
        return press_of(PcKey::tab);
    case 0x0D:
        return press_of(PcKey::enter);
    case 0x1B:
        return std::nullopt;
    default:
        break;
    }
    if (byte < 0x20) {
        for (const TypewriterKey& entry : typewriter_table) {
            if (entry.ctrl == byte)
                return KeyPress{std::nullopt, entry.base, Modifiers{.ctrl = true}};
        }
        return std::nullopt;
    }
    if (byte > 0x7E)
        return std::nullopt;
    return press_for_character(static_cast<char>(byte));
}

} // namespace selfdoc

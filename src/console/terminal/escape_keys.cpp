#include "console/terminal/escape_keys.h"

#include <utility>

namespace selfdoc {
namespace {

constexpr int kitty_keypad_first = 57399; // KP_0
constexpr int kitty_keypad_last = 57427;  // KP_BEGIN
constexpr int kitty_release = 3;
constexpr unsigned modifier_shift = 1;
constexpr unsigned modifier_alt = 2;
constexpr unsigned modifier_ctrl = 4;

// The keys of the CSI number ~ form.
std::optional<KeyPress> press_for_tilde_number(int number, Modifiers modifiers)
{
    switch (number) {
    case 1:
    case 7:
        return press_of(PcKey::home, modifiers);
    case 2:
        return press_of(PcKey::insert, modifiers);
    case 3:
        return press_of(PcKey::del, modifiers);
    case 4:
    case 8:
        return press_of(PcKey::end, modifiers);
    case 5:
        return press_of(PcKey::page_up, modifiers);
    case 6:
        return press_of(PcKey::page_down, modifiers);
    case kitty_keypad_last:
        return press_of(PcKey::keypad_centre, modifiers);
    default:
        break;
    }
    if (number >= 11 && number <= 15)
        return press_of(function_key(number - 11), modifiers);
    if (number >= 17 && number <= 21)
        return press_of(function_key(number - 12), modifiers);
    if (number == 23 || number == 24)
        return press_of(function_key(number - 13), modifiers);
    // rxvt and the Linux console send Shift+F3 to Shift+F10 as F13 to F20.
    constexpr std::array<std::pair<int, int>, 8> shifted_functions{{
        {25, 2},
        {26, 3},
        {28, 4},
        {29, 5},
        {31, 6},
        {32, 7},
        {33, 8},
        {34, 9},
    }};
    for (const auto& [code, index] : shifted_functions) {
        if (code == number) {
            modifiers.shift = true;
            return press_of(function_key(index), modifiers);
        }
    }
    return std::nullopt;
}

// The keys named by a final letter: CSI 1;m X and SS3 X.
std::optional<KeyPress> press_for_letter(char final, Modifiers modifiers)
{
    switch (final) {
    case 'A':
        return press_of(PcKey::up, modifiers);
    case 'B':
        return press_of(PcKey::down, modifiers);
    case 'C':
        return press_of(PcKey::right, modifiers);
    case 'D':
        return press_of(PcKey::left, modifiers);
    case 'H':
        return press_of(PcKey::home, modifiers);
    case 'F':
        return press_of(PcKey::end, modifiers);
    case 'E':
    case 'G':
        return press_of(PcKey::keypad_centre, modifiers);
    case 'P':
        return press_of(PcKey::f1, modifiers);
    case 'Q':
        return press_of(PcKey::f2, modifiers);
    case 'R':
        return press_of(PcKey::f3, modifiers);
    case 'S':
        return press_of(PcKey::f4, modifiers);
    default:
        return std::nullopt;
    }
}

// The kitty keypad codes KP_0 to KP_BEGIN, in order.
constexpr std::array<PcKey, kitty_keypad_last - kitty_keypad_first + 1> kitty_keypad{
    PcKey::keypad_0,      PcKey::keypad_1,     PcKey::keypad_2,    PcKey::keypad_3,     PcKey::keypad_4,
    PcKey::keypad_5,      PcKey::keypad_6,     PcKey::keypad_7,    PcKey::keypad_8,     PcKey::keypad_9,
    PcKey::keypad_point,  PcKey::keypad_slash, PcKey::keypad_star, PcKey::keypad_minus, PcKey::keypad_plus,
    PcKey::keypad_enter,
    PcKey::keypad_enter, // KP_EQUAL: no such key on the PC keypad
    PcKey::keypad_point, // KP_SEPARATOR
    PcKey::left,          PcKey::right,        PcKey::up,          PcKey::down,         PcKey::page_up,
    PcKey::page_down,     PcKey::home,         PcKey::end,         PcKey::insert,       PcKey::del,
    PcKey::keypad_centre,
};

// A key by its Unicode code point, as the kitty protocol (CSI code u) and
// xterm's modifyOtherKeys (CSI 27;m;code ~) report it.
std::optional<KeyPress> press_for_code(int code, Modifiers modifiers)
{
    switch (code) {
    case 0x1B:
        return press_of(PcKey::escape, modifiers);
    case 0x0D:
        return press_of(PcKey::enter, modifiers);
    case 0x09:
        return press_of(PcKey::tab, modifiers);
    case 0x08:
    case 0x7F:
        return press_of(PcKey::backspace, modifiers);
    default:
        break;
    }
    if (code >= kitty_keypad_first && code <= kitty_keypad_last)
        return press_of(kitty_keypad.at(static_cast<std::size_t>(code - kitty_keypad_first)), modifiers);
    if (code < 0x20 || code > 0x7E)
        return std::nullopt;
    std::optional<KeyPress> press = press_for_character(static_cast<char>(code));
    if (press) {
        press->modifiers.alt = modifiers.alt;
        press->modifiers.ctrl = modifiers.ctrl;
        press->modifiers.shift = press->modifiers.shift || modifiers.shift;
    }
    return press;
}

} // namespace

int ControlSequence::value(int index, int part, int fallback) const
{
    if (index >= count || index >= max_parameters)
        return fallback;
    const int found = values.at(static_cast<std::size_t>(index)).at(static_cast<std::size_t>(part));
    return found < 0 ? fallback : found;
}

Modifiers modifiers_of(int parameter)
{
    const unsigned bits = parameter > 1 ? static_cast<unsigned>(parameter - 1) : 0U;
    return Modifiers{
        .shift = (bits & modifier_shift) != 0,
        .alt = (bits & modifier_alt) != 0,
        .ctrl = (bits & modifier_ctrl) != 0,
    };
}

std::optional<KeyPress> press_for_csi(const ControlSequence& sequence)
{
    if (sequence.marker != 0 || sequence.count > ControlSequence::max_parameters)
        return std::nullopt;
    Modifiers modifiers = modifiers_of(sequence.value(1, 0, 1));
    const int number = sequence.value(0, 0, 1);
    switch (sequence.final) {
    case 'u':
        if (sequence.value(1, 1, 1) == kitty_release)
            return std::nullopt;
        return press_for_code(number, modifiers);
    case '~':
        if (number == 27) // xterm's modifyOtherKeys
            return press_for_code(sequence.value(2, 0, 0), modifiers);
        return press_for_tilde_number(number, modifiers);
    // rxvt marks Shift, Ctrl and both by the final byte.
    case '$':
        modifiers.shift = true;
        return press_for_tilde_number(number, modifiers);
    case '^':
        modifiers.ctrl = true;
        return press_for_tilde_number(number, modifiers);
    case '@':
        modifiers.ctrl = true;
        modifiers.shift = true;
        return press_for_tilde_number(number, modifiers);
    case 'Z':
        modifiers.shift = true;
        return press_of(PcKey::tab, modifiers);
    case 'a':
    case 'b':
    case 'c':
    case 'd':
        modifiers.shift = true;
        return press_for_letter(static_cast<char>(sequence.final - 'a' + 'A'), modifiers);
    default:
        return press_for_letter(sequence.final, modifiers);
    }
}

std::optional<KeyPress> press_for_ss3(int modifier, char final)
{
    const Modifiers modifiers = modifiers_of(modifier);
    // The keypad in application mode.
    if (final >= 'p' && final <= 'y')
        return press_of(keypad_digit(final - 'p'), modifiers);
    switch (final) {
    case 'M':
        return press_of(PcKey::keypad_enter, modifiers);
    case 'j':
        return press_of(PcKey::keypad_star, modifiers);
    case 'k':
        return press_of(PcKey::keypad_plus, modifiers);
    case 'm':
        return press_of(PcKey::keypad_minus, modifiers);
    case 'n':
        return press_of(PcKey::keypad_point, modifiers);
    case 'o':
        return press_of(PcKey::keypad_slash, modifiers);
    // rxvt's Ctrl+arrows.
    case 'a':
    case 'b':
    case 'c':
    case 'd': {
        Modifiers with_ctrl = modifiers;
        with_ctrl.ctrl = true;
        return press_for_letter(static_cast<char>(final - 'a' + 'A'), with_ctrl);
    }
    default:
        return press_for_letter(final, modifiers);
    }
}

std::optional<KeyPress> press_for_linux_function(char final)
{
    if (final < 'A' || final > 'E')
        return std::nullopt;
    return press_of(function_key(final - 'A'));
}

} // namespace selfdoc

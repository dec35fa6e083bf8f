#include "console/terminal/escape_keys.h"

namespace selfdoc {
namespace {

constexpr int kitty_keypad_first = 57399; // KP_0
constexpr int kitty_keypad_last = 57427;  // KP_BEGIN
constexpr int kitty_release = 3;
constexpr int modify_other_keys = 27; // xterm's CSI 27;m;code ~
constexpr unsigned modifier_shift = 1;
constexpr unsigned modifier_alt = 2;
constexpr unsigned modifier_ctrl = 4;

// A number of the CSI number ~ form and its key. rxvt and the Linux
// console send Shift+F3 to Shift+F10 as F13 to F20.
struct TildeKey {
    int number;
    PcKey key;
    bool shifted;
};

constexpr TildeKey tilde_keys[] = {
    {1, PcKey::home, false},
    {2, PcKey::insert, false},
    {3, PcKey::del, false},
    {4, PcKey::end, false},
    {5, PcKey::page_up, false},
    {6, PcKey::page_down, false},
    {7, PcKey::home, false},
    {8, PcKey::end, false},
    {11, PcKey::f1, false},
    {12, PcKey::f2, false},
    {13, PcKey::f3, false},
    {14, PcKey::f4, false},
    {15, PcKey::f5, false},
    {17, PcKey::f6, false},
    {18, PcKey::f7, false},
    {19, PcKey::f8, false},
    {20, PcKey::f9, false},
    {21, PcKey::f10, false},
    {23, PcKey::f11, false},
    {24, PcKey::f12, false},
    {25, PcKey::f3, true},
    {26, PcKey::f4, true},
    {28, PcKey::f5, true},
    {29, PcKey::f6, true},
    {31, PcKey::f7, true},
    {32, PcKey::f8, true},
    {33, PcKey::f9, true},
    {34, PcKey::f10, true},
    {kitty_keypad_last, PcKey::keypad_centre, false},
};

// A final letter and its key: CSI 1;m X and SS3 X.
struct LetterKey {
    char final;
    PcKey key;
};

constexpr LetterKey letter_keys[] = {
    {'A', PcKey::up},
    {'B', PcKey::down},
    {'C', PcKey::right},
    {'D', PcKey::left},
    {'H', PcKey::home},
    {'F', PcKey::end},
    {'E', PcKey::keypad_centre},
    {'G', PcKey::keypad_centre},
    {'P', PcKey::f1},
    {'Q', PcKey::f2},
    {'R', PcKey::f3},
    {'S', PcKey::f4},
};

// The SS3 finals of the keypad in application mode, beside its digits
// (SS3 p to y).
constexpr LetterKey ss3_keypad_keys[] = {
    {'M', PcKey::keypad_enter}, {'j', PcKey::keypad_star},  {'k', PcKey::keypad_plus},
    {'m', PcKey::keypad_minus}, {'n', PcKey::keypad_point}, {'o', PcKey::keypad_slash},
};

// The kitty keypad codes KP_0 to KP_BEGIN, in order.
constexpr PcKey kitty_keypad[kitty_keypad_last - kitty_keypad_first + 1] = {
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

// The control codes the kitty protocol and modifyOtherKeys report by number.
struct CodeKey {
    int code;
    PcKey key;
};

constexpr CodeKey code_keys[] = {
    {0x1B, PcKey::escape},    {0x0D, PcKey::enter},     {0x09, PcKey::tab},
    {0x08, PcKey::backspace}, {0x7F, PcKey::backspace},
};

template <typename Row, size_t N, typename Match> const Row* find_row(const Row (&rows)[N], Match match)
{
    for (const Row& row : rows) {
        if (match(row))
            return &row;
    }
    return nullptr;
}

KeyPress press_for_tilde_number(int number, Modifiers modifiers)
{
    const TildeKey* row = find_row(tilde_keys, [number](const TildeKey& r) { return r.number == number; });
    if (row == nullptr)
        return {};
    modifiers.shift = modifiers.shift || row->shifted;
    return press_of(row->key, modifiers);
}

KeyPress press_for_letter(char final, Modifiers modifiers)
{
    const LetterKey* row = find_row(letter_keys, [final](const LetterKey& r) { return r.final == final; });
    return row == nullptr ? KeyPress{} : press_of(row->key, modifiers);
}

// A key by its Unicode code point, as the kitty protocol (CSI code u) and
// xterm's modifyOtherKeys (CSI 27;m;code ~) report it.
KeyPress press_for_code(int code, Modifiers modifiers)
{
    if (const CodeKey* row = find_row(code_keys, [code](const CodeKey& r) { return r.code == code; }))
        return press_of(row->key, modifiers);
    if (code >= kitty_keypad_first && code <= kitty_keypad_last)
        return press_of(kitty_keypad[code - kitty_keypad_first], modifiers);
    if (code < 0x20 || code > 0x7E)
        return {};
    KeyPress press = press_for_character(static_cast<char>(code));
    press.modifiers.alt = modifiers.alt;
    press.modifiers.ctrl = modifiers.ctrl;
    press.modifiers.shift = press.modifiers.shift || modifiers.shift;
    return press;
}

// rxvt marks Shift, Ctrl and both by the final byte of CSI number.
KeyPress press_for_rxvt_final(char final, int number, Modifiers modifiers)
{
    modifiers.shift = modifiers.shift || final == '$' || final == '@';
    modifiers.ctrl = modifiers.ctrl || final == '^' || final == '@';
    return press_for_tilde_number(number, modifiers);
}

} // namespace

int ControlSequence::value(int index, int part, int fallback) const
{
    if (index >= count || index >= max_parameters)
        return fallback;
    const int found = values[index][part];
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

KeyPress press_for_csi(const ControlSequence& sequence)
{
    if (sequence.marker != 0 || sequence.count > ControlSequence::max_parameters)
        return {};
    Modifiers modifiers = modifiers_of(sequence.value(1, 0, 1));
    const int number = sequence.value(0, 0, 1);
    const char final = sequence.final;
    if (final == 'u')
        return sequence.value(1, 1, 1) == kitty_release ? KeyPress{} : press_for_code(number, modifiers);
    if (final == '~' && number == modify_other_keys)
        return press_for_code(sequence.value(2, 0, 0), modifiers);
    if (final == '~')
        return press_for_tilde_number(number, modifiers);
    if (final == '$' || final == '^' || final == '@')
        return press_for_rxvt_final(final, number, modifiers);
    if (final == 'Z') {
        modifiers.shift = true;
        return press_of(PcKey::tab, modifiers);
    }
    // rxvt's Shift+arrows.
    if (final >= 'a' && final <= 'd') {
        modifiers.shift = true;
        return press_for_letter(static_cast<char>(final - 'a' + 'A'), modifiers);
    }
    return press_for_letter(final, modifiers);
}

KeyPress press_for_ss3(int modifier, char final)
{
    Modifiers modifiers = modifiers_of(modifier);
    if (final >= 'p' && final <= 'y')
        return press_of(keypad_digit(final - 'p'), modifiers);
    if (const LetterKey* row =
            find_row(ss3_keypad_keys, [final](const LetterKey& r) { return r.final == final; }))
        return press_of(row->key, modifiers);
    // rxvt's Ctrl+arrows.
    if (final >= 'a' && final <= 'd') {
        modifiers.ctrl = true;
        return press_for_letter(static_cast<char>(final - 'a' + 'A'), modifiers);
    }
    return press_for_letter(final, modifiers);
}

KeyPress press_for_linux_function(char final)
{
    if (final < 'A' || final > 'E')
        return {};
    return press_of(function_key(final - 'A'));
}

} // namespace selfdoc

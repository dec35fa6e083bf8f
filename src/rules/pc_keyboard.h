// The PC keyboard service's view of a US keyboard: the (scan code,
// character) pair the BIOS gives for each key and modifier combination.
// Every console that turns its own key events into PC keys (the terminal's
// escape sequences, the maker's key scripts, the Windows console) goes
// through this one table.
#pragma once

#include <stdint.h>

#include "rules/scan_codes.h"

namespace selfdoc {

struct Modifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;

    friend constexpr bool operator==(Modifiers, Modifiers) = default;
};

// The keys that type no printable character of their own.
enum class PcKey : uint8_t {
    escape,
    enter,
    tab,
    backspace,
    space,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    insert,
    del,
    keypad_centre,
    keypad_slash,
    keypad_star,
    keypad_minus,
    keypad_plus,
    keypad_enter,
    keypad_0,
    keypad_1,
    keypad_2,
    keypad_3,
    keypad_4,
    keypad_5,
    keypad_6,
    keypad_7,
    keypad_8,
    keypad_9,
    keypad_point,
};

// A key press as a console reports it: a key that types no printable
// character of its own, or a typewriter key named by the character it types
// unshifted ('a', '1', ';'), with the modifiers held. A press that is not
// valid stands for nothing the keyboard has.
struct KeyPress {
    bool valid = false;
    bool is_function = false; // function names the key; else base does
    PcKey function = PcKey::escape;
    char base = 0;
    Modifiers modifiers{};
};

[[nodiscard]] KeyPress press_of(PcKey key, Modifiers modifiers = {});
// The typewriter key that types base unshifted ('a', '1', ';'), with the
// modifiers held.
[[nodiscard]] KeyPress press_of_typewriter(char base, Modifiers modifiers = {});
// F1 plus the index, for F1-F12.
[[nodiscard]] PcKey function_key(int index);
// The keypad digit key, NumLock on.
[[nodiscard]] PcKey keypad_digit(int digit);
// The movement key the keypad digit's key is with NumLock off: 7 Home,
// 8 Up, 9 PgUp, 4 Left, 5 the centre, 6 Right, 1 End, 2 Down, 3 PgDn,
// 0 Ins.
[[nodiscard]] PcKey keypad_move(int digit);

// The BIOS key for a key press; scan code 0 where the BIOS gives nothing
// for the combination or the typewriter character is not on a US keyboard.
[[nodiscard]] Key bios_key(KeyPress press);

// The key press a terminal sends as this one byte: printable ASCII (a
// shifted character as its key with Shift), or a control byte (Ctrl+letter,
// Enter, Tab, Backspace). Esc (0x1B) and bytes from 0x80 up give none.
[[nodiscard]] KeyPress press_for_byte(uint8_t byte);

// The key press for a typewriter character typed shifted or not ('T', '!').
[[nodiscard]] KeyPress press_for_character(char character);

} // namespace selfdoc

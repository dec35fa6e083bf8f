// The PC keyboard's scan codes: what the BIOS keyboard service reports for
// each key, the one thing the viewer looks at to tell its commands apart.
// Keys typed with Shift, Ctrl or Alt report codes of their own for the
// function and cursor keys; those the viewer and its tests name are here,
// the rest are in the keyboard table (rules/pc_keyboard.cpp).
#pragma once

#include <stdint.h>

namespace selfdoc {

// A key as the PC keyboard service reports it: the key's scan code and the
// character it types (0 when it types none).
struct Key {
    uint8_t scan = 0;
    uint8_t character = 0;

    friend constexpr bool operator==(Key, Key) = default;
};

namespace scan {

inline constexpr uint8_t none = 0x00; // no key: the BIOS never reports it
inline constexpr uint8_t esc = 0x01;
inline constexpr uint8_t digit_1 = 0x02; // digit_1 + n - 1 for 1 to 9, then 0
inline constexpr uint8_t digit_0 = 0x0B;
inline constexpr uint8_t minus = 0x0C;
inline constexpr uint8_t equals = 0x0D;
inline constexpr uint8_t backspace = 0x0E;
inline constexpr uint8_t tab = 0x0F;
inline constexpr uint8_t letter_q = 0x10;
inline constexpr uint8_t letter_w = 0x11;
inline constexpr uint8_t letter_e = 0x12;
inline constexpr uint8_t letter_r = 0x13;
inline constexpr uint8_t letter_t = 0x14;
inline constexpr uint8_t letter_y = 0x15;
inline constexpr uint8_t letter_u = 0x16;
inline constexpr uint8_t letter_i = 0x17;
inline constexpr uint8_t letter_o = 0x18;
inline constexpr uint8_t letter_p = 0x19;
inline constexpr uint8_t left_bracket = 0x1A;
inline constexpr uint8_t right_bracket = 0x1B;
inline constexpr uint8_t enter = 0x1C;
inline constexpr uint8_t letter_a = 0x1E;
inline constexpr uint8_t letter_s = 0x1F;
inline constexpr uint8_t letter_d = 0x20;
inline constexpr uint8_t letter_f = 0x21;
inline constexpr uint8_t letter_g = 0x22;
inline constexpr uint8_t letter_h = 0x23;
inline constexpr uint8_t letter_j = 0x24;
inline constexpr uint8_t letter_k = 0x25;
inline constexpr uint8_t letter_l = 0x26;
inline constexpr uint8_t semicolon = 0x27;
inline constexpr uint8_t apostrophe = 0x28;
inline constexpr uint8_t grave = 0x29;
inline constexpr uint8_t backslash = 0x2B;
inline constexpr uint8_t letter_z = 0x2C;
inline constexpr uint8_t letter_x = 0x2D;
inline constexpr uint8_t letter_c = 0x2E;
inline constexpr uint8_t letter_v = 0x2F;
inline constexpr uint8_t letter_b = 0x30;
inline constexpr uint8_t letter_n = 0x31;
inline constexpr uint8_t letter_m = 0x32;
inline constexpr uint8_t comma = 0x33;
inline constexpr uint8_t period = 0x34;
inline constexpr uint8_t slash = 0x35;
inline constexpr uint8_t keypad_star = 0x37;
inline constexpr uint8_t space = 0x39;
inline constexpr uint8_t caps_lock = 0x3A;
inline constexpr uint8_t f1 = 0x3B; // F1 to F10 are 0x3B to 0x44 in order
inline constexpr uint8_t f10 = 0x44;
inline constexpr uint8_t num_lock = 0x45;
inline constexpr uint8_t home = 0x47;
inline constexpr uint8_t up = 0x48;
inline constexpr uint8_t page_up = 0x49;
inline constexpr uint8_t keypad_minus = 0x4A;
inline constexpr uint8_t left = 0x4B;
inline constexpr uint8_t keypad_centre = 0x4C;
inline constexpr uint8_t right = 0x4D;
inline constexpr uint8_t keypad_plus = 0x4E;
inline constexpr uint8_t end = 0x4F;
inline constexpr uint8_t down = 0x50;
inline constexpr uint8_t page_down = 0x51;
inline constexpr uint8_t insert = 0x52;
inline constexpr uint8_t del = 0x53;
inline constexpr uint8_t shift_f1 = 0x54; // Shift+F1 to Shift+F10: 0x54 to 0x5D
inline constexpr uint8_t ctrl_f1 = 0x5E;  // Ctrl+F1 to Ctrl+F10: 0x5E to 0x67
inline constexpr uint8_t alt_f1 = 0x68;   // Alt+F1 to Alt+F10: 0x68 to 0x71
inline constexpr uint8_t ctrl_left = 0x73;
inline constexpr uint8_t ctrl_right = 0x74;
inline constexpr uint8_t ctrl_end = 0x75;
inline constexpr uint8_t ctrl_page_down = 0x76;
inline constexpr uint8_t ctrl_home = 0x77;
inline constexpr uint8_t ctrl_page_up = 0x84;
inline constexpr uint8_t f11 = 0x85;
inline constexpr uint8_t f12 = 0x86;

// The scan code of F1 to F10 by number, 1 to 10.
[[nodiscard]] constexpr uint8_t function_key(int number)
{
    return static_cast<uint8_t>(f1 + number - 1);
}

} // namespace scan

// The characters the viewer tells keys apart by, where the scan code does
// not decide.
namespace character {

inline constexpr uint8_t backspace = 0x08;
inline constexpr uint8_t enter = 0x0D;
inline constexpr uint8_t esc = 0x1B;

} // namespace character

} // namespace selfdoc

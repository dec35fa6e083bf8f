// What the Windows console reports, as plain values: its key events, the
// visible window, the control events of its handler routine. The Windows
// side copies the system's records into these, so that the decisions made
// on them are pure and run in the host's tests. The numbers are the
// console's own (virtual-key codes, control-key state bits, event types).
#pragma once

#include <stdint.h>

namespace selfdoc {

// A KEY_EVENT_RECORD.
struct ConsoleKeyEvent {
    bool key_down = false;
    uint16_t repeat_count = 1;
    uint16_t virtual_key = 0;
    uint16_t virtual_scan = 0;
    char16_t character = 0; // UTF-16, 0 when the key types none
    uint32_t control_state = 0;
};

// The bits of dwControlKeyState.
namespace control_key {

inline constexpr uint32_t right_alt = 0x0001;
inline constexpr uint32_t left_alt = 0x0002;
inline constexpr uint32_t right_ctrl = 0x0004;
inline constexpr uint32_t left_ctrl = 0x0008;
inline constexpr uint32_t shift = 0x0010;
inline constexpr uint32_t num_lock = 0x0020;
inline constexpr uint32_t scroll_lock = 0x0040;
inline constexpr uint32_t caps_lock = 0x0080;
inline constexpr uint32_t enhanced =
    0x0100; // a key of the extended keyboard's own: gray keys, keypad / and Enter

} // namespace control_key

// The virtual-key codes the translation looks at.
namespace virtual_key {

inline constexpr uint16_t cancel = 0x03; // Ctrl+Break
inline constexpr uint16_t backspace = 0x08;
inline constexpr uint16_t tab = 0x09;
inline constexpr uint16_t clear = 0x0C; // keypad 5, NumLock off
inline constexpr uint16_t enter = 0x0D;
inline constexpr uint16_t shift = 0x10;
inline constexpr uint16_t control = 0x11;
inline constexpr uint16_t menu = 0x12; // Alt
inline constexpr uint16_t escape = 0x1B;
inline constexpr uint16_t space = 0x20;
inline constexpr uint16_t page_up = 0x21;
inline constexpr uint16_t page_down = 0x22;
inline constexpr uint16_t end = 0x23;
inline constexpr uint16_t home = 0x24;
inline constexpr uint16_t left = 0x25;
inline constexpr uint16_t up = 0x26;
inline constexpr uint16_t right = 0x27;
inline constexpr uint16_t down = 0x28;
inline constexpr uint16_t insert = 0x2D;
inline constexpr uint16_t del = 0x2E;
inline constexpr uint16_t digit_0 = 0x30;  // '0' to '9'
inline constexpr uint16_t letter_a = 0x41; // 'A' to 'Z'
inline constexpr uint16_t numpad_0 = 0x60; // to 0x69, NumLock on
inline constexpr uint16_t multiply = 0x6A;
inline constexpr uint16_t add = 0x6B;
inline constexpr uint16_t subtract = 0x6D;
inline constexpr uint16_t decimal = 0x6E;
inline constexpr uint16_t divide = 0x6F;
inline constexpr uint16_t f1 = 0x70; // to F24
// The typewriter keys of a US keyboard beside the letters and digits.
inline constexpr uint16_t oem_1 = 0xBA; // ; :
inline constexpr uint16_t oem_plus = 0xBB;
inline constexpr uint16_t oem_comma = 0xBC;
inline constexpr uint16_t oem_minus = 0xBD;
inline constexpr uint16_t oem_period = 0xBE;
inline constexpr uint16_t oem_2 = 0xBF; // / ?
inline constexpr uint16_t oem_3 = 0xC0; // ` ~
inline constexpr uint16_t oem_4 = 0xDB; // [ {
inline constexpr uint16_t oem_5 = 0xDC; // \ |
inline constexpr uint16_t oem_6 = 0xDD; // ] }
inline constexpr uint16_t oem_7 = 0xDE; // ' "

} // namespace virtual_key

// The control events a handler routine is called with.
namespace control_event {

inline constexpr uint32_t ctrl_c = 0;
inline constexpr uint32_t ctrl_break = 1;
inline constexpr uint32_t close = 2;
inline constexpr uint32_t logoff = 5;
inline constexpr uint32_t shutdown = 6;

} // namespace control_event

// A SMALL_RECT: the part of the screen buffer the window shows, corners
// included.
struct ConsoleRectangle {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;

    friend constexpr bool operator==(ConsoleRectangle, ConsoleRectangle) = default;
};

// A COORD used as a size.
struct ConsoleSize {
    int16_t columns = 0;
    int16_t rows = 0;

    friend constexpr bool operator==(ConsoleSize, ConsoleSize) = default;
};

} // namespace selfdoc

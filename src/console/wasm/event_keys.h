// The browser's key events as PC keys: KeyboardEvent.code names the key's
// place on the keyboard, KeyboardEvent.key what it types; the keyboard
// table (rules/pc_keyboard.h) gives the BIOS pair for the place and the
// modifiers, and the character typed replaces the table's where the
// layout is not a US one. The browser keeps the keys the viewer never acts
// on.
#pragma once

#include <stdint.h>

#include "rules/pc_keyboard.h"
#include "rules/scan_codes.h"

namespace selfdoc {

// The modifiers of a key event; AltGr types a layout's third character
// and counts as neither Ctrl nor Alt.
struct EventModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool alt_graph = false;
};

// The BIOS key for an event: code is KeyboardEvent.code ("KeyT",
// "ArrowUp", "Numpad8"), typed the single character KeyboardEvent.key
// holds, 0 when it names a key ("Enter", "ArrowUp", "Dead"). Scan code 0
// where the PC keyboard has no such key.
[[nodiscard]] Key key_for_event(const char* code, char32_t typed, EventModifiers modifiers);

// Whether the viewer acts on the key, or may: a command, or a key the
// open prompt's field editor takes. With no prompt open a key that types
// a control character (Ctrl+H, Enter, Backspace) is not kept for a field
// either. The page leaves every other key to the browser.
[[nodiscard]] bool viewer_uses_key(Key key, bool field_open);

} // namespace selfdoc

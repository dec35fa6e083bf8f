// Key events as the Windows console reports them, for the tests of what
// the backend makes of them.
#pragma once

#include <stdint.h>

#include "console/windows/console_records.h"

namespace selfdoc {

// A key pressed: its virtual-key code, the character it types (0: none),
// the control-key state and how many repeats the one record reports.
inline ConsoleKeyEvent key_down(uint16_t code, char16_t character = 0, uint32_t state = 0,
                                uint16_t repeats = 1)
{
    ConsoleKeyEvent event;
    event.key_down = true;
    event.virtual_key = code;
    event.character = character;
    event.control_state = state;
    event.repeat_count = repeats;
    return event;
}

// The same key released.
inline ConsoleKeyEvent key_up(uint16_t code, char16_t character = 0, uint32_t state = 0, uint16_t repeats = 1)
{
    ConsoleKeyEvent event = key_down(code, character, state, repeats);
    event.key_down = false;
    return event;
}

} // namespace selfdoc

// Windows console key events to the (scan code, character) pairs of the PC
// keyboard service, through the PC keyboard table. Pure.
#pragma once

#include "console/windows/console_records.h"
#include "rules/scan_codes.h"

namespace selfdoc {

// The BIOS key a key event stands for; scan code 0 and character 0 where
// it stands for none (a key release, a modifier alone, a dead key, a
// combination the BIOS gives nothing for). Keys are told by their
// virtual-key code, with Shift, Ctrl and Alt from the control-key state;
// a typewriter key without Ctrl or Alt, or with AltGr, gives the character
// it typed. The release of Alt after a number typed on the keypad gives the
// character so made, as the BIOS does.
[[nodiscard]] Key bios_key_for(const ConsoleKeyEvent& event);

// The key event that stands for Ctrl+C when the console reports it as a
// control event instead of a key: it reads as scan 0x2E, character 0x03.
[[nodiscard]] ConsoleKeyEvent ctrl_c_key_event();

} // namespace selfdoc

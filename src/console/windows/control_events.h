// What the viewer does with each control event of the Windows console:
// Ctrl+C is a key like any other; Ctrl+Break, the window closing and the
// session ending are ways out, which give the console back. Pure.
#pragma once

#include <stdint.h>

namespace selfdoc {

enum class ControlAction : uint8_t {
    pass_on,     // not the viewer's: the next handler, or the system, acts
    type_ctrl_c, // the Ctrl+C key goes into the input, in its turn
    leave,       // the console given back, then the program ends
};

[[nodiscard]] ControlAction control_action(uint32_t event);

// The exit status of a program that leaves on a control event: the one
// the system gives a program that a Ctrl+Break or Ctrl+C ends.
inline constexpr uint32_t control_exit_status = 0xC000013A;

} // namespace selfdoc

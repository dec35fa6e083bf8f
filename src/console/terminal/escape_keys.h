// The terminal escape sequences for keys, as tables: what xterm, the Linux
// console, rxvt and the kitty keyboard protocol send for each key press.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "rules/pc_keyboard.h"

namespace selfdoc {

// A control sequence CSI [marker] parameters final, parameters split at ';'
// and sub-parameters at ':'; -1 marks one left out.
struct ControlSequence {
    static constexpr int max_parameters = 4;
    static constexpr int max_parts = 4;

    char marker = 0; // '?', '>', '<', '=' or 0
    char final = 0;
    int count = 0; // as many as came, even past those kept
    int values[max_parameters][max_parts] = {};

    // Parameter index, sub-parameter part; fallback when left out.
    [[nodiscard]] int value(int index, int part, int fallback) const;
};

// The key press a control sequence stands for; not valid when it is none.
[[nodiscard]] KeyPress press_for_csi(const ControlSequence& sequence);

// The key press for SS3 (ESC O) with an optional modifier digit and final.
[[nodiscard]] KeyPress press_for_ss3(int modifier, char final);

// The Linux console's F1-F5: ESC [ [ A to E.
[[nodiscard]] KeyPress press_for_linux_function(char final);

// The modifiers of a terminal's modifier parameter (1 + bits).
[[nodiscard]] Modifiers modifiers_of(int parameter);

} // namespace selfdoc

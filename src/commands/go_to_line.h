// N: asks for a line number and shows that line at the top of the window.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "rules/fixed_array.h"
#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

inline constexpr size_t line_prompt_size = 81;
extern const FixedArray<uint8_t, line_prompt_size> line_prompt;
// One column after the blank that follows "Enter line number:".
inline constexpr uint8_t line_field_column = 19;

// Reads the number in the four text places: up to three leading spaces,
// then digits ended by a space, a NUL or the last place. False for a text
// the rule rejects.
bool read_line_number(const LineField& field, uint16_t& number);

ResumeAt goto_line(Viewer& viewer);

} // namespace selfdoc

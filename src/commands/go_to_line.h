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

// Reads the number in the field's text places (four, or in the large
// layout as many as the last line's number needs): up to one fewer leading
// spaces, then digits ended by a space, a NUL or the last place. False for
// a text the rule rejects. A number too large for its type reads as the
// largest one.
template <uint8_t Capacity, typename Number>
bool read_line_number(const InputField<Capacity, 1>& field, Number& number);

// The places the go-to-line field of the large layout takes for a document
// of line_count lines: four, or the digits of the last line's number.
uint8_t line_field_places(uint32_t line_count);

template <typename Words> ResumeAt goto_line(BasicViewer<Words>& viewer);

} // namespace selfdoc

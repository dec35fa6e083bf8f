// N: asks for a line number and shows that line at the top of the window.
#pragma once

#include <array>
#include <cstdint>

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

inline constexpr std::size_t line_prompt_size = 81;
extern const std::array<std::uint8_t, line_prompt_size> line_prompt;
inline constexpr std::uint8_t line_field_column = 19;

// Reads the number in the four text places: up to three leading spaces,
// then digits ended by a space, a NUL or the last place. False for a text
// the rule rejects.
bool read_line_number(const LineField& field, std::uint16_t& number);

ResumeAt goto_line(Viewer& viewer, std::uint8_t mark);

} // namespace selfdoc

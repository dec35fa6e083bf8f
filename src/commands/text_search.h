// F and C: find a string in the document's lines, letters a to z without
// regard to case, and continue the search from the line after the top.
#pragma once

#include <array>
#include <cstdint>

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

inline constexpr std::size_t search_prompt_size = 81;
extern const std::array<std::uint8_t, search_prompt_size> search_prompt;
inline constexpr std::uint8_t search_field_column = 15;

// Whether the search string occurs in the line at or after position.
bool match_in_line(const Viewer& viewer, Address position);

ResumeAt find_text(Viewer& viewer, std::uint8_t mark);
ResumeAt continue_find(Viewer& viewer, std::uint8_t mark);

} // namespace selfdoc

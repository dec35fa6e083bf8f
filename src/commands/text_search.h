// F and C: find a string in the document's lines, letters a to z without
// regard to case, and continue the search from the line after the top.
#pragma once

#include "rules/fixed_array.h"
#include <stdint.h>

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

inline constexpr size_t search_prompt_size = 81;
extern const FixedArray<uint8_t, search_prompt_size> search_prompt;
// Two columns after the colon of "Enter string:"; the 63 places end in column 77.
inline constexpr uint8_t search_field_column = 15;

// Whether the search string occurs in the line at or after position.
template <typename Words>
bool match_in_line(const BasicViewer<Words>& viewer, typename Words::Address position);

template <typename Words> ResumeAt find_text(BasicViewer<Words>& viewer);
template <typename Words> ResumeAt continue_find(BasicViewer<Words>& viewer);

} // namespace selfdoc

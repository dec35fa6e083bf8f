// The eight movement commands and the bound that paging keeps.
#pragma once

#include <cstdint>

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

inline constexpr std::int16_t page_step = 22;
inline constexpr std::int16_t column_step = 20;
inline constexpr std::int16_t column_limit = 1020;

// Keeps top_line within the last full page.
void clamp_top(Viewer& viewer);

ResumeAt scroll_left(Viewer& viewer, std::uint8_t mark);
ResumeAt scroll_right(Viewer& viewer, std::uint8_t mark);
ResumeAt go_home(Viewer& viewer, std::uint8_t mark);
ResumeAt go_end(Viewer& viewer, std::uint8_t mark);
ResumeAt page_up(Viewer& viewer, std::uint8_t mark);
ResumeAt page_down(Viewer& viewer, std::uint8_t mark);
ResumeAt line_up(Viewer& viewer, std::uint8_t mark);
ResumeAt line_down(Viewer& viewer, std::uint8_t mark);

} // namespace selfdoc

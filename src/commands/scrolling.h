// The eight movement commands and the bound that paging keeps.
#pragma once

#include <stdint.h>

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

inline constexpr int16_t page_step = 22;
inline constexpr int16_t column_step = 20;
inline constexpr int16_t column_limit = 1020;

// Keeps top_line within the last full page.
void clamp_top(Viewer& viewer);

ResumeAt scroll_left(Viewer& viewer);
ResumeAt scroll_right(Viewer& viewer);
ResumeAt go_home(Viewer& viewer);
ResumeAt go_end(Viewer& viewer);
ResumeAt page_up(Viewer& viewer);
ResumeAt page_down(Viewer& viewer);
ResumeAt line_up(Viewer& viewer);
ResumeAt line_down(Viewer& viewer);

} // namespace selfdoc

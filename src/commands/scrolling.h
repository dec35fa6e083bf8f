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
template <typename Words> void clamp_top(BasicViewer<Words>& viewer);

template <typename Words> ResumeAt scroll_left(BasicViewer<Words>& viewer);
template <typename Words> ResumeAt scroll_right(BasicViewer<Words>& viewer);
template <typename Words> ResumeAt go_home(BasicViewer<Words>& viewer);
template <typename Words> ResumeAt go_end(BasicViewer<Words>& viewer);
template <typename Words> ResumeAt page_up(BasicViewer<Words>& viewer);
template <typename Words> ResumeAt page_down(BasicViewer<Words>& viewer);
template <typename Words> ResumeAt line_up(BasicViewer<Words>& viewer);
template <typename Words> ResumeAt line_down(BasicViewer<Words>& viewer);

} // namespace selfdoc

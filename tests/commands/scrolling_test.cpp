#include "commands/scrolling.h"

#include <gtest/gtest.h>

#include "support/test_pc.h"

namespace selfdoc {
namespace {

using test::TestViewer;

// line_count is the text lines plus the end-of-file line.
TestViewer viewer_with_line_count(int line_count)
{
    return TestViewer(test::numbered_lines(line_count - 1));
}

TEST(ClampTop, KeepsTopWithinTheLastFullPage)
{
    struct Case {
        int line_count;
        std::int16_t top;
        std::int16_t expected;
    };
    const Case cases[] = {
        {991, -5, 0}, {991, 0, 0}, {991, 967, 967}, {991, 968, 967}, {991, 990, 967}, {23, 5, 0},
        {2, 1, 0},    {24, 0, 0},  {24, 1, 0},      {25, 1, 1},      {25, 2, 1},
    };
    for (const Case& c : cases) {
        TestViewer t = viewer_with_line_count(c.line_count);
        t.block().set_top_line(c.top);
        clamp_top(t.viewer());
        EXPECT_EQ(t.block().top_line(), c.expected) << "line_count " << c.line_count << ", top " << c.top;
    }
}

TEST(Moves, ChangeTheViewAndResumeWhereTheyShould)
{
    using Handler = ResumeAt (*)(Viewer&);
    struct Case {
        const char* name;
        Handler handler;
        int line_count;
        std::int16_t top;
        std::int16_t column;
        std::int16_t expected_top;
        std::int16_t expected_column;
        ResumeAt resume;
    };
    const Case cases[] = {
        {"PgDn moves 22", page_down, 991, 0, 5, 22, 5, ResumeAt::redraw_all},
        {"PgDn stops at the last full page", page_down, 991, 960, 0, 967, 0, ResumeAt::redraw_all},
        {"PgDn on the last page", page_down, 991, 967, 0, 967, 0, ResumeAt::redraw_all},
        {"PgDn beyond the last page moves up", page_down, 991, 989, 0, 967, 0, ResumeAt::redraw_all},
        {"PgDn short document", page_down, 10, 0, 0, 0, 0, ResumeAt::redraw_all},
        {"PgUp at the top waits", page_up, 991, 0, 0, 0, 0, ResumeAt::await_command},
        {"PgUp from 1 goes to 0", page_up, 991, 1, 0, 0, 0, ResumeAt::redraw_all},
        {"PgUp from 21 goes to 0", page_up, 991, 21, 0, 0, 0, ResumeAt::redraw_all},
        {"PgUp from 22 goes to 0", page_up, 991, 22, 0, 0, 0, ResumeAt::redraw_all},
        {"PgUp from 100", page_up, 991, 100, 40, 78, 40, ResumeAt::redraw_all},
        {"PgUp beyond the last page clamps", page_up, 991, 990, 0, 967, 0, ResumeAt::redraw_all},
        {"Home", go_home, 991, 500, 60, 0, 0, ResumeAt::restart_view},
        {"End", go_end, 991, 5, 60, 967, 0, ResumeAt::redraw_all},
        {"End short document", go_end, 20, 5, 60, 0, 0, ResumeAt::redraw_all},
        {"End with 24 lines", go_end, 24, 0, 0, 0, 0, ResumeAt::redraw_all},
        {"Left", scroll_left, 991, 7, 40, 7, 20, ResumeAt::redraw_all},
        {"Left from 19 gives 0", scroll_left, 991, 7, 19, 7, 0, ResumeAt::redraw_all},
        {"Left at 0", scroll_left, 991, 7, 0, 7, 0, ResumeAt::redraw_all},
        {"Right", scroll_right, 991, 7, 0, 7, 20, ResumeAt::redraw_all},
        {"Right from 1000", scroll_right, 991, 7, 1000, 7, 1020, ResumeAt::redraw_all},
        {"Right from 1010", scroll_right, 991, 7, 1010, 7, 1020, ResumeAt::redraw_all},
        {"Right at 1020", scroll_right, 991, 7, 1020, 7, 1020, ResumeAt::redraw_all},
        {"Right above 1020 moves left", scroll_right, 991, 7, 3000, 7, 1020, ResumeAt::redraw_all},
        {"Right near the word's end", scroll_right, 991, 7, 32760, 7, 1020, ResumeAt::redraw_all},
        {"Up at the top waits", line_up, 991, 0, 0, 0, 0, ResumeAt::await_command},
        {"Up", line_up, 991, 10, 0, 9, 0, ResumeAt::redraw_status},
        {"Up beyond the last page", line_up, 991, 990, 0, 989, 0, ResumeAt::redraw_status},
        {"Down", line_down, 991, 10, 0, 11, 0, ResumeAt::redraw_status},
        {"Down on the last page", line_down, 991, 967, 0, 967, 0, ResumeAt::redraw_status},
        {"Down beyond the last page", line_down, 991, 980, 0, 980, 0, ResumeAt::redraw_status},
        {"Down short document", line_down, 23, 0, 0, 0, 0, ResumeAt::redraw_status},
        {"Down with 24 lines", line_down, 24, 0, 0, 0, 0, ResumeAt::redraw_status},
        {"Down with 25 lines", line_down, 25, 0, 0, 1, 0, ResumeAt::redraw_status},
    };
    for (const Case& c : cases) {
        TestViewer t = viewer_with_line_count(c.line_count);
        t.block().set_top_line(c.top);
        t.block().set_column_offset(c.column);
        const ResumeAt resume = c.handler(t.viewer());
        EXPECT_EQ(t.block().top_line(), c.expected_top) << c.name;
        EXPECT_EQ(t.block().column_offset(), c.expected_column) << c.name;
        EXPECT_EQ(resume, c.resume) << c.name;
    }
}

} // namespace
} // namespace selfdoc

#include "console/video/size_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace selfdoc {
namespace {

std::string notice(int columns, int rows)
{
    char text[128] = {};
    return {text, size_notice_text(text, sizeof text, columns, rows)};
}

// The program as it was started, by the last part of its path, and the
// console's own word for its window.
TEST(SizeNotice, NamesTheProgramAsItWasStarted)
{
    struct Case {
        const char* started_as;
        const char* window_word;
        int columns;
        std::string shown;
    };
    const Case cases[] = {
        {nullptr, "terminal", 70, "selfdoc needs an 80 x 25 terminal; this one is 70 x 20"},
        {"", "terminal", 70, "selfdoc needs an 80 x 25 terminal; this one is 70 x 20"},
        {"/usr/local/bin/notes", "terminal", 70, "notes needs an 80 x 25 terminal; this one is 70 x 20"},
        {"./manual", "terminal", 12, "manual needs"},
        {"C:\\DOCS\\NOTES.EXE", "console window", 79,
         "NOTES.EXE needs an 80 x 25 console window; this one is 79 x 20"},
        {"notes", "console window", 79, "notes needs an 80 x 25 console window; this one is 79 x 20"},
        // Control characters never reach the window: C0, DEL, C1 (U+009B
        // is CSI), and bytes that are not UTF-8 show as question marks.
        {"./\x1b]2;x\x07\x7f\xc2\x9b\xff.", "terminal", 20, "?]2;x????. needs an "},
        // UTF-8 stays, and the cut counts characters, never splitting one.
        {"/tmp/caf\xc3\xa9", "terminal", 6, "caf\xc3\xa9 n"},
        {"\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90", "terminal", 2, "\xe2\x95\x90\xe2\x95\x90"},
        // A long name keeps room for the sizes: 32 bytes at most.
        {"/x/abcdefghijklmnopqrstuvwxyz0123456789", "terminal", 200,
         "abcdefghijklmnopqrstuvwxyz012345 needs an 80 x 25 terminal; this one is 200 x 20"},
        {"/x/abcdefghijklmnopqrstuvwxyz01234\xc3\xa9", "terminal", 200,
         "abcdefghijklmnopqrstuvwxyz01234 needs an 80 x 25 terminal; this one is 200 x 20"},
    };
    for (const Case& c : cases) {
        name_notice(c.started_as, c.window_word);
        EXPECT_EQ(notice(c.columns, 20), c.shown) << (c.started_as != nullptr ? c.started_as : "(none)");
    }
    name_notice(nullptr, "terminal");
}

} // namespace
} // namespace selfdoc

#include "console/terminal/terminal_codes.h"

#include <gtest/gtest.h>

#include "console/terminal/colour_codes.h"

#include <string>

namespace selfdoc {
namespace {

template <typename Write> std::string written(Write write)
{
    OwnedBytes<4096> bytes;
    write(bytes.buffer());
    return {reinterpret_cast<const char*>(bytes.buffer().data()), bytes.buffer().size()};
}

std::string size_notice(int columns, int rows)
{
    return written([=](ByteBuffer& out) { selfdoc::size_notice(out, columns, rows); });
}

std::string restore_modes(bool kitty)
{
    return written([=](ByteBuffer& out) { selfdoc::restore_modes(out, kitty); });
}

TEST(SizeNotice, IsOneLineCutToTheWidth)
{
    const std::string notice = size_notice(70, 20);
    const std::string text = notice.substr(notice.rfind('J') + 1);
    EXPECT_EQ(text, "selfdoc needs an 80 x 25 terminal; this one is 70 x 20");
    const std::string narrow = size_notice(20, 5);
    EXPECT_EQ(narrow.substr(narrow.rfind('J') + 1), "selfdoc needs an 80 ");
    EXPECT_EQ(notice.find('\n'), std::string::npos);
}

TEST(SizeNotice, ScreenFitsFrom80By25)
{
    EXPECT_TRUE(fits_screen(80, 25));
    EXPECT_TRUE(fits_screen(200, 60));
    EXPECT_FALSE(fits_screen(79, 50));
    EXPECT_FALSE(fits_screen(132, 24));
}

TEST(WayOut, GivesBackTheKittyModeOnlyWhenTaken)
{
    EXPECT_NE(restore_modes(true).find(kitty_pop), std::string::npos);
    EXPECT_EQ(restore_modes(false).find(kitty_pop), std::string::npos);
    EXPECT_NE(restore_modes(false).find("\x1b[?25h"), std::string::npos);
}

// Every way out leaves the cursor at the start of the blank bottom row, so
// that the shell's prompt comes below the last view.
TEST(WayOut, LeavesTheCursorOnTheBottomRow)
{
    EXPECT_EQ(written([](ByteBuffer& out) { cursor_to_foot(out); }), "\x1b[25H");
    const std::string abandoned = written([](ByteBuffer& out) { abandon_screen(out, false); });
    EXPECT_EQ(abandoned, "\x1b[r\x1b[25H\x1b[2K");
}

TEST(ColourMode, TruecolorOnlyWhenColortermSaysSo)
{
    EXPECT_EQ(colour_mode_for("truecolor"), ColourMode::truecolor);
    EXPECT_EQ(colour_mode_for("24bit"), ColourMode::truecolor);
    EXPECT_EQ(colour_mode_for("yes"), ColourMode::sixteen);
    EXPECT_EQ(colour_mode_for(nullptr), ColourMode::sixteen);
}

} // namespace
} // namespace selfdoc

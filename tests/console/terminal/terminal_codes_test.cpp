#include "console/terminal/terminal_codes.h"

#include <gtest/gtest.h>

#include "console/terminal/colour_codes.h"
#include "console/terminal/terminal_traits.h"
#include "console/video/size_notice.h"
#include "rules/code_page_437.h"
#include "vt_screen.h"

#include <algorithm>
#include <string>

namespace selfdoc {
namespace {

template <typename Write> std::string written(Write write)
{
    static OwnedBytes<64 * 1024> bytes;
    bytes.buffer().clear();
    write(bytes.buffer());
    EXPECT_FALSE(bytes.buffer().overflowed());
    return {reinterpret_cast<const char*>(bytes.buffer().data()), bytes.buffer().size()};
}

std::string notice_text(const char* program, int columns, int rows)
{
    const std::string notice = written([=](ByteBuffer& out) { size_notice(out, program, columns, rows); });
    EXPECT_EQ(notice.find('\n'), std::string::npos);
    return notice.substr(notice.rfind('J') + 1);
}

TEST(SizeNotice, NamesTheProgramAsStartedAndTheLeastSize)
{
    struct Case {
        const char* program;
        int columns;
        int rows;
        const char* text;
    };
    const Case cases[] = {
        {"./notes", 70, 20, "notes needs a terminal of at least 80 x 24; this one is 70 x 20"},
        {"/usr/bin/selfdoc", 79, 30, "selfdoc needs a terminal of at least 80 x 24; this one is 79 x 30"},
        {"notes", 20, 5, "notes needs a termin"},
        {"dir/\x1b]2;x\x07\xc3\xa9", 72, 23,
         "?]2;x?? needs a terminal of at least 80 x 24; this one is 72 x 23"},
        {nullptr, 70, 1, "selfdoc needs a terminal of at least 80 x 24; this one is 70 x 1"},
        {"", 70, 1, "selfdoc needs a terminal of at least 80 x 24; this one is 70 x 1"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(notice_text(test.program, test.columns, test.rows), test.text);
}

TEST(SizeNotice, TheTerminalFitsFrom80By24)
{
    EXPECT_TRUE(fits_terminal(80, 24));
    EXPECT_TRUE(fits_terminal(200, 60));
    EXPECT_FALSE(fits_terminal(79, 50));
    EXPECT_FALSE(fits_terminal(132, 23));
}

TEST(WayOut, GivesBackOnlyWhatWasTaken)
{
    const auto modes = [](TakenModes taken) {
        return written([=](ByteBuffer& out) { restore_modes(out, taken); });
    };
    EXPECT_EQ(modes({}), "\x1b[m\x1b[?25h\x1b[r\x1b[?1007l\x1b[?1049l");
    EXPECT_EQ(modes({true, true, true}),
              std::string(kitty_pop) + "\x1b[m\x1b[?25h\x1b[r\x1b(B\x1b[?1007l\x1b[?1049l" + title_pop);
}

// A screen of text in the viewer's colours: a coloured line, a short one,
// box glyphs, the status row.
PcScreen sample_screen()
{
    PcScreen screen;
    const std::string rows[] = {"TITLE", "plain text", "\xc9\xcd\xbb box \xda\xc4\xbf", "short"};
    for (int row = 0; row < screen_rows; ++row) {
        const std::string& text = rows[row % 4];
        const std::uint8_t attribute = row == 0 || row == 24 ? 0x0F : (row % 5 == 3 ? 0x1E : 0x07);
        for (int column = 0; column < screen_columns; ++column) {
            const auto character = static_cast<std::uint8_t>(
                column < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(column)] : ' ');
            screen.set_cell(row, column, Cell{character, attribute});
        }
    }
    return screen;
}

// The last view lands below the shell's lines, which scroll up; every row
// shows its glyphs and colours, and the cursor waits at the start of a row
// blank in the default colours.
TEST(LastView, LeavesTheViewBelowTheShellsLines)
{
    struct Case {
        const char* name;
        TerminalView view;
        TerminalTraits traits;
        vt::VtKind kind;
    };
    const Case cases[] = {
        {"80 x 25", {80, 25, 0}, {}, {}},
        {"wider and taller", {100, 40, 0}, {ColourMode::truecolor}, {}},
        {"24 rows", {80, 24, 1}, {}, {}},
        {"GNU screen",
         {80, 25, 0},
         {ColourMode::sixteen, GlyphSet::unicode, false},
         {vt::ScrollFill::terminal_default, false}},
        {"no UTF-8",
         {80, 25, 0},
         {ColourMode::sixteen, GlyphSet::ascii, true},
         {vt::ScrollFill::background, true, false, false}},
    };
    const PcScreen screen = sample_screen();
    LookGrid looks{};
    looks_of(screen.cells(), looks);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        vt::VtScreen vt(test.view.columns, test.view.rows, test.kind);
        const int shell_lines = 5;
        // The shell's output, which the terminal keeps right of the screen too.
        for (int line = 0; line < shell_lines; ++line)
            vt.feed(std::string(static_cast<std::size_t>(test.view.columns), 'S') + "\r\n");
        vt.feed(written([&](ByteBuffer& out) { append_last_view(out, looks, test.traits, test.view); }));
        EXPECT_TRUE(vt.errors().empty()) << vt.errors().front();
        const int view_rows = screen_rows - 1 - test.view.first_row;
        const int top = std::min(shell_lines, test.view.rows - 1 - view_rows);
        EXPECT_EQ(vt.cursor_row(), top + view_rows);
        EXPECT_EQ(vt.cursor_column(), 0);
        EXPECT_FALSE(vt.line_drawing());
        for (int row = 0; row < view_rows; ++row) {
            const int screen_row = row + test.view.first_row;
            for (int column = 0; column < test.view.columns; ++column) {
                const vt::VtCell& shown = vt.cell(top + row, column);
                if (column >= screen_columns) {
                    EXPECT_EQ(shown.glyph, U' ');
                    EXPECT_EQ(shown.background, vt::vt_default);
                    continue;
                }
                const Cell cell = screen.cell(screen_row, column);
                const char32_t glyph = screen_glyph(cell.character);
                const bool drawn_as_is = test.traits.glyphs != GlyphSet::ascii || glyph < 0x80 ||
                                         glyph == U'┌' || glyph == U'─' || glyph == U'┐';
                if (drawn_as_is) {
                    EXPECT_EQ(shown.glyph, glyph) << row << "," << column;
                }
                EXPECT_EQ(shown.background, cell.attribute >> 4) << row << "," << column;
            }
        }
        for (int column = 0; column < test.view.columns; ++column) {
            EXPECT_EQ(vt.cell(top + view_rows, column).glyph, U' ');
            EXPECT_EQ(vt.cell(top + view_rows, column).background, vt::vt_default);
        }
        if (top > 0) {
            EXPECT_EQ(vt.cell(top - 1, 0).glyph, U'S');
        }
    }
}

TEST(TerminalTraits, FollowTheEnvironment)
{
    struct Case {
        TerminalEnvironment environment;
        ColourMode colours;
        GlyphSet glyphs;
        bool erases_in_colour;
    };
    const Case cases[] = {
        {{nullptr, nullptr, nullptr, nullptr, "C.UTF-8"}, ColourMode::sixteen, GlyphSet::unicode, true},
        {{"truecolor", nullptr, nullptr, nullptr, "en_GB.utf8"},
         ColourMode::truecolor,
         GlyphSet::unicode,
         true},
        {{"24bit", nullptr, nullptr, nullptr, "de_DE.UTF-8@euro"},
         ColourMode::truecolor,
         GlyphSet::unicode,
         true},
        {{"yes", nullptr, nullptr, nullptr, "C.UTF-8"}, ColourMode::sixteen, GlyphSet::unicode, true},
        // GNU screen drops 24-bit colours and erases in its own colours.
        {{"truecolor", "1234.pts-0.host", nullptr, nullptr, "C.UTF-8"},
         ColourMode::sixteen,
         GlyphSet::unicode,
         false},
        {{"truecolor", "", nullptr, nullptr, "C.UTF-8"}, ColourMode::truecolor, GlyphSet::unicode, true},
        // The first of LC_ALL, LC_CTYPE and LANG that is set decides.
        {{nullptr, nullptr, "C", nullptr, "C.UTF-8"}, ColourMode::sixteen, GlyphSet::ascii, true},
        {{nullptr, nullptr, "", "POSIX", "C.UTF-8"}, ColourMode::sixteen, GlyphSet::ascii, true},
        {{nullptr, nullptr, nullptr, "en_US.UTF-8", "C"}, ColourMode::sixteen, GlyphSet::unicode, true},
        {{nullptr, nullptr, nullptr, nullptr, "en_US.ISO-8859-1"},
         ColourMode::sixteen,
         GlyphSet::ascii,
         true},
        {{nullptr, nullptr, nullptr, nullptr, "en_US"}, ColourMode::sixteen, GlyphSet::ascii, true},
        {{nullptr, nullptr, nullptr, nullptr, "xx.UTF-80"}, ColourMode::sixteen, GlyphSet::ascii, true},
        {{nullptr, nullptr, nullptr, nullptr, nullptr}, ColourMode::sixteen, GlyphSet::ascii, true},
    };
    for (const Case& test : cases) {
        const TerminalTraits traits = traits_for(test.environment);
        EXPECT_EQ(traits.colours, test.colours) << test.environment.lang;
        EXPECT_EQ(traits.glyphs, test.glyphs) << test.environment.lang;
        EXPECT_EQ(traits.erases_in_colour, test.erases_in_colour);
    }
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

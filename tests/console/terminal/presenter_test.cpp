#include "console/terminal/presenter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/terminal/ascii_glyphs.h"
#include "console/terminal/glyphs.h"
#include "console/video/pc_screen.h"
#include "rules/code_page_437.h"
#include "vt_screen.h"

namespace selfdoc {
namespace {

using vt::VtScreen;

// The glyph the terminal shows for a cell's byte, in the glyphs it is given.
char32_t shown_glyph(std::uint8_t character, GlyphSet glyphs)
{
    switch (glyphs) {
    case GlyphSet::unicode:
        break;
    case GlyphSet::unicode_narrow:
        if (glyph_is_ambiguous(character))
            return static_cast<char32_t>(ascii_glyph(character));
        break;
    case GlyphSet::ascii:
        if (line_drawing_glyph(character) == 0)
            return static_cast<char32_t>(ascii_glyph(character));
        break;
    }
    return screen_glyph(character);
}

// The emulated terminal shows the screen from the view's first row on:
// every glyph and background, the foreground of every visible glyph, the
// cursor, and blank right of and below the screen.
void expect_shows(const VtScreen& vt, const PcScreen& screen, int columns, int rows, TerminalView view = {},
                  GlyphSet glyphs = GlyphSet::unicode)
{
    EXPECT_TRUE(vt.errors().empty()) << vt.errors().front();
    int wrong = 0;
    for (int row = 0; row < rows; ++row) {
        const int screen_row = row + view.first_row;
        for (int column = 0; column < columns; ++column) {
            const vt::VtCell& shown = vt.cell(row, column);
            if (screen_row >= screen_rows || column >= screen_columns) {
                wrong += shown.glyph != U' ' || shown.background != vt::vt_default;
                continue;
            }
            const Cell cell = screen.cell(screen_row, column);
            const bool blank = glyph_is_blank(cell.character);
            wrong += shown.glyph != shown_glyph(cell.character, glyphs);
            wrong += shown.background != cell.attribute >> 4;
            wrong += !blank && shown.foreground != (cell.attribute & 0x0F);
        }
    }
    EXPECT_EQ(wrong, 0);
    const int cursor_row = screen.cursor().row - view.first_row;
    EXPECT_EQ(vt.cursor_row(), cursor_row > 0 ? cursor_row : 0);
    EXPECT_EQ(vt.cursor_column(), screen.cursor().column);
    EXPECT_TRUE(vt.cursor_visible());
    EXPECT_TRUE(vt.region_is_whole_screen());
}

Presenter presenter_for(ColourMode colours, TerminalView view = {}, TerminalTraits traits = {})
{
    Presenter presenter;
    traits.colours = colours;
    presenter.set_traits(traits);
    presenter.set_view(view);
    return presenter;
}

// What the presenter sends for a frame, as text.
std::string present(Presenter& presenter, const PcScreen& screen)
{
    static OwnedBytes<Presenter::frame_capacity> bytes;
    bytes.buffer().clear();
    presenter.present(screen.cells(), screen.cursor(), bytes.buffer());
    EXPECT_FALSE(bytes.buffer().overflowed());
    return {reinterpret_cast<const char*>(bytes.buffer().data()), bytes.buffer().size()};
}

// No byte of the output is a control byte other than ESC, CR and LF.
bool free_of_controls(const std::string& bytes)
{
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value < 0x20 && value != 0x1B && value != '\r' && value != '\n') || value == 0x7F)
            return false;
    }
    return true;
}

// A page of text: every row different, in the viewer's colours.
void fill_page(PcScreen& screen, int first_line)
{
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column) {
            const int line = first_line + row;
            const bool text = column < 20 + (line * 7) % 55;
            const auto character = static_cast<std::uint8_t>(text ? 'a' + (line * 3 + column) % 26 : ' ');
            screen.set_cell(row, column,
                            Cell{character, row == 0 || row == 24 ? std::uint8_t{0x1F} : std::uint8_t{0x07}});
        }
    }
}

TEST(Presenter, FirstFrameClearsAndPaintsEverything)
{
    PcScreen screen;
    fill_page(screen, 0);
    screen.set_cursor(23, 0);
    Presenter presenter = presenter_for(ColourMode::sixteen, TerminalView{100, 30, 0});
    VtScreen vt(100, 30);
    vt.feed("\x1b[31mjunk left by the shell");
    const std::string bytes = present(presenter, screen);
    vt.feed(bytes);
    expect_shows(vt, screen, 100, 30);
    EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
}

TEST(Presenter, UnchangedFrameOnlyPlacesTheCursor)
{
    PcScreen screen;
    fill_page(screen, 0);
    screen.set_cursor(5, 9);
    Presenter presenter = presenter_for(ColourMode::sixteen);
    (void)present(presenter, screen);
    EXPECT_EQ(present(presenter, screen), "");
    screen.set_cursor(0, 0);
    EXPECT_EQ(present(presenter, screen), "\x1b[H");
}

TEST(Presenter, OneCellChangeIsAFewBytes)
{
    PcScreen screen;
    fill_page(screen, 0);
    Presenter presenter = presenter_for(ColourMode::sixteen);
    (void)present(presenter, screen);
    screen.set_cell(10, 40, Cell{0xDB, 0x4E});
    const std::string bytes = present(presenter, screen);
    EXPECT_LT(bytes.size(), 40U);
    EXPECT_NE(bytes.find("\xe2\x96\x88"), std::string::npos); // █
}

// On 24 rows the title row is left out: its text, without the blanks
// around it, is the window's title, sent again only when it changes.
TEST(Presenter, TwentyFourRowsPutTheTitleRowIntoTheWindowTitle)
{
    PcScreen screen;
    fill_page(screen, 0);
    const std::string title = "   \x01 NOTES \xcd\xcd  ";
    for (int column = 0; column < screen_columns; ++column) {
        const auto character = static_cast<std::uint8_t>(
            column < static_cast<int>(title.size()) ? title[static_cast<std::size_t>(column)] : ' ');
        screen.set_cell(0, column, Cell{character, 0x0F});
    }
    screen.set_cursor(24, 79);
    const TerminalView view{80, 24, 1};
    Presenter presenter = presenter_for(ColourMode::sixteen, view);
    VtScreen vt(80, 24);
    vt.feed(present(presenter, screen));
    expect_shows(vt, screen, 80, 24, view);
    EXPECT_EQ(vt.title(), "\u263a NOTES \u2550\u2550");
    screen.scroll_up(1, Window{1, 0, 23, 79}, 0x07);
    const std::string moved = present(presenter, screen);
    EXPECT_EQ(moved.find("\x1b]"), std::string::npos);
    vt.feed(moved);
    expect_shows(vt, screen, 80, 24, view);
    screen.set_cell(0, 3, Cell{'X', 0x0F});
    vt.feed(present(presenter, screen));
    EXPECT_EQ(vt.title(), "X NOTES \u2550\u2550");
}

struct ScrollCase {
    const char* name;
    Window window;
    int count;
    bool up;
};

void PrintTo(const ScrollCase& scroll, std::ostream* out)
{
    *out << scroll.name;
}

class PresenterScroll : public ::testing::TestWithParam<ScrollCase> {};

// A moved window reaches the terminal as a scroll and costs a small part of
// a repaint; the emulated terminal then shows the new frame.
TEST_P(PresenterScroll, MovesRowsWithTheScrollRegion)
{
    const ScrollCase& scroll = GetParam();
    PcScreen screen;
    fill_page(screen, 0);
    Presenter presenter = presenter_for(ColourMode::sixteen);
    VtScreen vt(80, 25);
    const std::string first = present(presenter, screen);
    vt.feed(first);

    PcScreen next = screen;
    if (scroll.up)
        next.scroll_up(static_cast<std::uint8_t>(scroll.count), scroll.window, 0x07);
    else
        next.scroll_down(static_cast<std::uint8_t>(scroll.count), scroll.window, 0x07);
    // The freed rows get new text, as the viewer writes it.
    PcScreen fresh;
    fill_page(fresh, 100);
    const int freed_first = scroll.up ? scroll.window.bottom - scroll.count + 1 : scroll.window.top;
    for (int row = freed_first; row < freed_first + scroll.count; ++row) {
        for (int column = 0; column < screen_columns; ++column)
            next.set_cell(row, column, fresh.cell(row, column));
    }
    const std::string bytes = present(presenter, next);
    vt.feed(bytes);
    expect_shows(vt, next, 80, 25);
    const std::size_t redrawn_rows = static_cast<std::size_t>(scroll.count);
    EXPECT_LT(bytes.size(), first.size() * (redrawn_rows + 2) / 23) << bytes.size();
}

INSTANTIATE_TEST_SUITE_P(Moves, PresenterScroll,
                         ::testing::Values(ScrollCase{"line_down", {1, 0, 23, 79}, 1, true},
                                           ScrollCase{"line_up", {1, 0, 23, 79}, 1, false},
                                           ScrollCase{"page_down_keeping_one", {1, 0, 23, 79}, 22, true},
                                           ScrollCase{"page_up_keeping_one", {1, 0, 23, 79}, 22, false},
                                           ScrollCase{"half_page", {1, 0, 23, 79}, 11, true},
                                           ScrollCase{"whole_screen", {0, 0, 24, 79}, 3, true}),
                         [](const ::testing::TestParamInfo<ScrollCase>& info) {
                             return std::string(info.param.name);
                         });

// On a terminal as wide as the screen the rest of the line is erased; on a
// wider one, only the screen's cells.
TEST(Presenter, RowEndsWithAnEraseWhereThatIsShorter)
{
    for (const int columns : {80, 100}) {
        PcScreen screen;
        fill_page(screen, 0);
        Presenter presenter = presenter_for(ColourMode::sixteen, TerminalView{columns, 25, 0});
        VtScreen vt(columns, 25);
        vt.feed(present(presenter, screen));
        for (int column = 3; column < screen_columns; ++column)
            screen.set_cell(12, column, Cell{' ', 0x17});
        const std::string bytes = present(presenter, screen);
        EXPECT_NE(bytes.find(columns == 80 ? "\x1b[K" : "\x1b[77X"), std::string::npos) << bytes;
        EXPECT_LT(bytes.size(), 40U);
        vt.feed(bytes);
        expect_shows(vt, screen, columns, 25);
    }
}

struct ColourCase {
    std::uint8_t attribute;
    ColourMode mode;
    const char* sgr;
};

void PrintTo(const ColourCase& colour, std::ostream* out)
{
    *out << "attribute " << static_cast<int>(colour.attribute);
}

class PresenterColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(PresenterColour, SelectsThePcColour)
{
    const ColourCase& colour = GetParam();
    PcScreen screen;
    screen.set_cell(0, 0, Cell{'x', colour.attribute});
    Presenter presenter = presenter_for(colour.mode);
    EXPECT_NE(present(presenter, screen).find(colour.sgr), std::string::npos) << colour.sgr;
}

INSTANTIATE_TEST_SUITE_P(
    Colours, PresenterColour,
    ::testing::Values(ColourCase{0x01, ColourMode::sixteen, "\x1b[34;40m"},  // PC blue
                      ColourCase{0x14, ColourMode::sixteen, "\x1b[31;44m"},  // red on blue
                      ColourCase{0x06, ColourMode::sixteen, "\x1b[33;40m"},  // brown
                      ColourCase{0x0E, ColourMode::sixteen, "\x1b[93;40m"},  // yellow
                      ColourCase{0xF9, ColourMode::sixteen, "\x1b[94;107m"}, // bright background
                      ColourCase{0x06, ColourMode::truecolor, "\x1b[38;2;170;85;0;48;2;0;0;0m"},
                      ColourCase{0x9F, ColourMode::truecolor, "\x1b[38;2;255;255;255;48;2;85;85;255m"}));

// Random frames from random BIOS operations, as text, box glyphs, control
// bytes and colours, on terminals of every kind the backend tells apart:
// the emulated terminal always shows the frame, and no control byte of a
// document ever reaches it.
TEST(Presenter, TerminalAlwaysShowsTheFrame)
{
    struct Run {
        const char* name;
        ColourMode mode;
        vt::VtKind kind;
        TerminalTraits traits;
        int columns;
        int rows;
        unsigned seed;
    };
    using vt::ScrollFill;
    const TerminalTraits unicode{};
    const TerminalTraits screen_traits{ColourMode::sixteen, GlyphSet::unicode, false};
    const TerminalTraits ascii{ColourMode::sixteen, GlyphSet::ascii, true};
    const TerminalTraits narrow{ColourMode::sixteen, GlyphSet::unicode_narrow, true};
    const Run runs[] = {
        {"wider, colour fill", ColourMode::sixteen, {ScrollFill::background}, unicode, 90, 28, 7},
        {"wider, 24-bit", ColourMode::truecolor, {ScrollFill::background}, unicode, 90, 28, 11},
        {"exact, default fill", ColourMode::sixteen, {ScrollFill::terminal_default}, unicode, 80, 25, 13},
        {"exact, colour fill", ColourMode::sixteen, {ScrollFill::background}, unicode, 80, 25, 19},
        {"wider, 24-bit, default fill",
         ColourMode::truecolor,
         {ScrollFill::terminal_default},
         unicode,
         90,
         28,
         17},
        {"24 rows", ColourMode::sixteen, {ScrollFill::terminal_default}, unicode, 80, 24, 23},
        {"24 rows, wider", ColourMode::truecolor, {ScrollFill::background}, unicode, 100, 24, 29},
        {"GNU screen", ColourMode::sixteen, {ScrollFill::terminal_default, false}, screen_traits, 80, 25, 31},
        {"no UTF-8", ColourMode::sixteen, {ScrollFill::background, true, false, false}, ascii, 80, 25, 37},
        {"wide ambiguous glyphs",
         ColourMode::sixteen,
         {ScrollFill::background, true, true},
         narrow,
         90,
         26,
         41},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        std::mt19937 random(run.seed);
        auto pick = [&random](int below) {
            return static_cast<int>(random() % static_cast<unsigned>(below));
        };
        PcScreen screen;
        fill_page(screen, 0);
        const int columns = run.columns;
        const int rows = run.rows;
        const TerminalView view{columns, rows, rows < screen_rows ? 1 : 0};
        Presenter presenter = presenter_for(run.mode, view, run.traits);
        VtScreen vt(columns, rows, run.kind);
        constexpr std::uint8_t attributes[] = {0x07, 0x1F, 0x70, 0x4E, 0x07, 0x8A};
        for (int step = 0; step < 300; ++step) {
            for (int operation = pick(4); operation >= 0; --operation) {
                const int kind = pick(5);
                const auto fill = attributes[pick(6)];
                auto top = static_cast<std::uint8_t>(pick(25));
                auto bottom = static_cast<std::uint8_t>(top + pick(25 - top));
                const Window window{top, 0, bottom, 79};
                const auto count = static_cast<std::uint8_t>(pick(5) == 0 ? pick(25) : 1 + pick(3));
                if (kind == 0)
                    screen.scroll_up(count, window, fill);
                else if (kind == 1)
                    screen.scroll_down(count, window, fill);
                else {
                    screen.set_cursor(static_cast<std::uint8_t>(pick(25)),
                                      static_cast<std::uint8_t>(pick(80)));
                    screen.write_char_attr(static_cast<std::uint8_t>(pick(256)), fill,
                                           static_cast<std::uint16_t>(pick(120)));
                }
            }
            screen.set_cursor(static_cast<std::uint8_t>(pick(25)), static_cast<std::uint8_t>(pick(80)));
            if (step % 97 == 0)
                presenter.forget();
            const std::string bytes = present(presenter, screen);
            ASSERT_TRUE(free_of_controls(bytes)) << "step " << step;
            vt.feed(bytes);
            expect_shows(vt, screen, columns, rows, view, run.traits.glyphs);
            if (HasFailure())
                FAIL() << "step " << step;
        }
    }
}

} // namespace
} // namespace selfdoc

#include "maker/preview/screen_picture.h"

#include <gtest/gtest.h>

#include <string>

namespace selfdoc {
namespace {

// A screen of light grey blanks with three cells set: yellow on blue, a
// light blue block on a bright red background (the cursor's cell), and a
// less-than sign, which the markup must escape.
PcScreen sample_screen()
{
    PcScreen screen;
    screen.set_cell(1, 0, Cell{'A', 0x1E});
    screen.set_cell(2, 5, Cell{0xDB, 0xC9});
    screen.set_cell(3, 79, Cell{'<', 0x07});
    screen.set_cursor(2, 5);
    return screen;
}

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(ScreenPicture, SvgCellsAtTheirPlacesInThePalette)
{
    const std::string svg = screen_picture(sample_screen(), PictureFormat::svg, true);
    EXPECT_EQ(svg.substr(0, svg.find('\n')),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"450\" "
              "viewBox=\"0 0 720 450\" font-family=\"monospace\" font-size=\"15\">");
    EXPECT_TRUE(holds(svg, "<rect x=\"0\" y=\"0\" width=\"720\" height=\"450\" fill=\"#000000\"/>"));
    EXPECT_TRUE(holds(svg, "<rect x=\"0\" y=\"18\" width=\"9\" height=\"18\" fill=\"#0000AA\"/>"));
    EXPECT_TRUE(holds(svg, "<text x=\"0\" y=\"32\" fill=\"#FFFF55\">A</text>"));
    EXPECT_TRUE(holds(svg, "<rect x=\"45\" y=\"36\" width=\"9\" height=\"18\" fill=\"#FF5555\"/>"));
    EXPECT_TRUE(holds(svg, "<text x=\"45\" y=\"50\" fill=\"#5555FF\">█</text>"));
    EXPECT_TRUE(holds(svg, "<text x=\"711\" y=\"68\" fill=\"#AAAAAA\">&lt;</text>"));
    EXPECT_TRUE(holds(svg, "<rect x=\"45\" y=\"51\" width=\"9\" height=\"3\" fill=\"#5555FF\"/>"));
    EXPECT_FALSE(holds(screen_picture(sample_screen(), PictureFormat::svg, false), "height=\"3\""));
}

TEST(ScreenPicture, HtmlRunsWithInlineColours)
{
    const std::string html = screen_picture(sample_screen(), PictureFormat::html, true);
    EXPECT_EQ(html.substr(0, 15), "<!DOCTYPE html>");
    EXPECT_TRUE(holds(html, "color:#FFFF55;background-color:#0000AA\">A</span>"));
    EXPECT_TRUE(
        holds(html, "color:#5555FF;background-color:#FF5555;box-shadow:inset 0 -0.18em #5555FF\">█</span>"));
    EXPECT_TRUE(
        holds(html, "color:#AAAAAA;background-color:#000000\">" + std::string(79, ' ') + "&lt;</span>\n"));
    EXPECT_FALSE(holds(screen_picture(sample_screen(), PictureFormat::html, false), "box-shadow"));
    // Row 2 is three runs: before the cursor, the cursor's cell, after it.
    const std::size_t row_2 = html.find('\n', html.find('\n', html.find("<pre")) + 1) + 1;
    const std::string row = html.substr(row_2, html.find('\n', row_2) - row_2);
    std::size_t spans = 0;
    for (std::size_t at = row.find("<span"); at != std::string::npos; at = row.find("<span", at + 1))
        ++spans;
    EXPECT_EQ(spans, 3U);
}

// The page's title is the top row's text, its glyphs escaped, without the
// blanks around it.
TEST(ScreenPicture, TheHtmlTitleIsTheTopRow)
{
    EXPECT_TRUE(holds(screen_picture(sample_screen(), PictureFormat::html, false), "<title></title>"));
    PcScreen screen = sample_screen();
    const std::string row = "  caf\x82 <&> \x01 ";
    for (std::size_t column = 0; column < row.size(); ++column)
        screen.set_cell(0, static_cast<int>(column), Cell{static_cast<std::uint8_t>(row[column]), 0x70});
    EXPECT_TRUE(
        holds(screen_picture(screen, PictureFormat::html, false), "<title>café &lt;&amp;&gt; ☺</title>"));
}

TEST(ScreenPicture, FormatNames)
{
    EXPECT_EQ(parse_picture_format("html"), PictureFormat::html);
    EXPECT_EQ(parse_picture_format("svg"), PictureFormat::svg);
    EXPECT_EQ(parse_picture_format("png"), std::nullopt);
}

} // namespace
} // namespace selfdoc

#include "maker/preview/screen_picture.h"

#include <vector>

#include "maker/pipeline/encoding.h"
#include "maker/web/html_text.h"
#include "maker/web/web_colours.h"
#include "rules/code_page_437.h"
#include "rules/pc_colours.h"

namespace selfdoc {

namespace {

// An SVG cell: 9 by 18 pixels, the glyphs 15 pixels high, their baseline
// 14 pixels below the cell's top.
constexpr int cell_width = 9;
constexpr int cell_height = 18;
constexpr int font_size = 15;
constexpr int baseline = 14;
constexpr int cursor_height = 3;

// A run of cells of one row: columns first to end (exclusive).
struct Run {
    int row;
    int first;
    int end;
};

std::vector<std::uint8_t> characters_of(const PcScreen& screen, const Run& run)
{
    std::vector<std::uint8_t> bytes;
    for (int column = run.first; column < run.end; ++column)
        bytes.push_back(screen.cell(run.row, column).character);
    return bytes;
}

std::string glyphs_of(const PcScreen& screen, const Run& run)
{
    return html_glyphs(characters_of(screen, run));
}

std::string html_run(const PcScreen& screen, const Run& run, bool cursor)
{
    const std::uint8_t attribute = screen.cell(run.row, run.first).attribute;
    std::string style = "color:" + css_colour(foreground_of(attribute)) +
                        ";background-color:" + css_colour(background_of(attribute));
    if (cursor)
        style += ";box-shadow:inset 0 -0.18em " + css_colour(foreground_of(attribute));
    return "<span style=\"display:inline-block;height:1.2em;vertical-align:top;" + style + "\">" +
           glyphs_of(screen, run) + "</span>";
}

std::string html_head(const PcScreen& screen)
{
    const std::string title = html_escaped(shown_title(characters_of(screen, Run{0, 0, screen_columns})));
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
           "</title>\n</head>\n<body>\n";
}

constexpr const char* html_tail = "</body>\n</html>\n";

std::string html_screen(const PcScreen& screen, std::optional<CursorPosition> cursor)
{
    std::string out =
        "<pre class=\"selfdoc-screen\" style=\"display:inline-block;margin:0;font-family:monospace;"
        "line-height:1.2em;background-color:#000000\">";
    for (int row = 0; row < screen_rows; ++row) {
        int first = 0;
        for (int column = 1; column <= screen_columns; ++column) {
            const bool at_cursor = cursor && cursor->row == row;
            const bool split = column == screen_columns ||
                               screen.cell(row, column).attribute != screen.cell(row, first).attribute ||
                               (at_cursor && (column == cursor->column || column == cursor->column + 1));
            if (!split)
                continue;
            out += html_run(screen, Run{row, first, column}, at_cursor && first == cursor->column);
            first = column;
        }
        out += row + 1 < screen_rows ? "\n" : "";
    }
    return out + "</pre>\n";
}

std::string html_picture(const PcScreen& screen, std::optional<CursorPosition> cursor)
{
    return html_head(screen) + html_screen(screen, cursor) + html_tail;
}

std::string svg_rect(int x, int y, int width, int height, std::uint8_t colour)
{
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
           css_colour(colour) + "\"/>\n";
}

// Runs of one background that is not black; the picture is black beneath.
std::string svg_backgrounds(const PcScreen& screen)
{
    std::string out;
    for (int row = 0; row < screen_rows; ++row) {
        int first = 0;
        for (int column = 1; column <= screen_columns; ++column) {
            const std::uint8_t colour = background_of(screen.cell(row, first).attribute);
            if (column < screen_columns && background_of(screen.cell(row, column).attribute) == colour)
                continue;
            if (colour != 0)
                out += svg_rect(first * cell_width, row * cell_height, (column - first) * cell_width,
                                cell_height, colour);
            first = column;
        }
    }
    return out;
}

// Runs of glyphs of one foreground, blanks left out, each glyph at its
// cell's left edge.
std::string svg_text(const PcScreen& screen, const Run& run)
{
    std::string x;
    for (int column = run.first; column < run.end; ++column)
        x += (column == run.first ? "" : " ") + std::to_string(column * cell_width);
    const std::uint8_t colour = foreground_of(screen.cell(run.row, run.first).attribute);
    return "<text x=\"" + x + "\" y=\"" + std::to_string(run.row * cell_height + baseline) + "\" fill=\"" +
           css_colour(colour) + "\">" + glyphs_of(screen, run) + "</text>\n";
}

std::string svg_glyphs(const PcScreen& screen)
{
    std::string out;
    for (int row = 0; row < screen_rows; ++row) {
        int column = 0;
        while (column < screen_columns) {
            if (glyph_is_blank(screen.cell(row, column).character)) {
                ++column;
                continue;
            }
            const std::uint8_t colour = foreground_of(screen.cell(row, column).attribute);
            int end = column + 1;
            while (end < screen_columns && !glyph_is_blank(screen.cell(row, end).character) &&
                   foreground_of(screen.cell(row, end).attribute) == colour)
                ++end;
            out += svg_text(screen, Run{row, column, end});
            column = end;
        }
    }
    return out;
}

std::string svg_picture(const PcScreen& screen, std::optional<CursorPosition> cursor)
{
    const int width = screen_columns * cell_width;
    const int height = screen_rows * cell_height;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) +
                      " " + std::to_string(height) + "\" font-family=\"monospace\" font-size=\"" +
                      std::to_string(font_size) + "\">\n";
    out += svg_rect(0, 0, width, height, 0);
    out += svg_backgrounds(screen);
    out += svg_glyphs(screen);
    if (cursor) {
        const std::uint8_t colour = foreground_of(screen.cell(cursor->row, cursor->column).attribute);
        out += svg_rect(cursor->column * cell_width, (cursor->row + 1) * cell_height - cursor_height,
                        cell_width, cursor_height, colour);
    }
    return out + "</svg>\n";
}

} // namespace

std::optional<PictureFormat> parse_picture_format(const std::string& name)
{
    if (name == "html")
        return PictureFormat::html;
    if (name == "svg")
        return PictureFormat::svg;
    return std::nullopt;
}

std::string screen_picture(const PcScreen& screen, PictureFormat format, bool show_cursor)
{
    const std::optional<CursorPosition> cursor =
        show_cursor ? std::optional<CursorPosition>(screen.cursor()) : std::nullopt;
    return format == PictureFormat::html ? html_picture(screen, cursor) : svg_picture(screen, cursor);
}

} // namespace selfdoc

namespace selfdoc {

std::string html_pages_picture(const std::vector<PcScreen>& pages)
{
    if (pages.empty())
        return {};
    std::string out = html_head(pages.front());
    for (std::size_t i = 0; i < pages.size(); ++i)
        out += std::string(i == 0 ? "" : "<br>\n") + html_screen(pages[i], std::nullopt);
    return out + html_tail;
}

} // namespace selfdoc

#include "maker/preview.h"

#include <cstdio>
#include <memory>

#include "console/memory/memory_pc.h"
#include "console/terminal/glyphs.h"
#include "chain/command_chain.h"
#include "state/viewer.h"

namespace selfdoc {

namespace {

// The 16 terminal colour numbers of the PC colours.
constexpr int ansi_of_pc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

std::string colour_sequence(std::uint8_t attribute)
{
    const int fg = ansi_of_pc[attribute & 15];
    const int bg = ansi_of_pc[attribute >> 4];
    char text[32];
    std::snprintf(text, sizeof text, "\x1b[0;%d;%dm", fg < 8 ? 30 + fg : 90 + fg - 8,
                  bg < 8 ? 40 + bg : 100 + bg - 8);
    return text;
}

} // namespace

std::optional<PreviewFormat> parse_preview_format(const std::string& name)
{
    if (name == "text")
        return PreviewFormat::text;
    if (name == "ansi")
        return PreviewFormat::ansi;
    if (name == "attrs")
        return PreviewFormat::attrs;
    return std::nullopt;
}

PcScreen run_preview(const SegmentImage& image, const std::vector<Key>& keys)
{
    auto pc = std::make_unique<MemoryPc>();
    pc->push_keys(keys);
    auto copy = std::make_unique<SegmentImage>(image);
    Segment segment(copy->data());
    Viewer viewer(segment, *pc);
    start_viewer(viewer);
    return pc->screen();
}

std::string format_screen(const PcScreen& screen, PreviewFormat format)
{
    std::string out;
    for (int row = 0; row < screen_rows; ++row) {
        int current = -1;
        for (int column = 0; column < screen_columns; ++column) {
            const Cell cell = screen.cell(row, column);
            if (format == PreviewFormat::ansi && cell.attribute != current) {
                out += colour_sequence(cell.attribute);
                current = cell.attribute;
            }
            out += glyph_utf8(cell.character);
        }
        if (format == PreviewFormat::ansi)
            out += "\x1b[0m";
        out.push_back('\n');
    }
    if (format != PreviewFormat::attrs)
        return out;
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", screen.cell(row, column).attribute);
            out += pair;
        }
        out.push_back('\n');
    }
    out +=
        "cursor " + std::to_string(screen.cursor().row) + " " + std::to_string(screen.cursor().column) + "\n";
    return out;
}

} // namespace selfdoc

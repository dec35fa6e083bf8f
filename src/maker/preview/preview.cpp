#include "maker/preview/preview.h"

#include <cstdio>
#include <memory>

#include "chain/command_chain.h"
#include "console/memory/memory_pc.h"
#include "maker/base/glyph_text.h"
#include "rules/pc_colours.h"
#include "rules/pc_keyboard.h"
#include "state/viewer.h"

namespace selfdoc {

namespace {

std::string colour_sequence(std::uint8_t attribute)
{
    char text[32];
    std::snprintf(text, sizeof text, "\x1b[0;%d;%dm", ansi_sgr_parameter(foreground_of(attribute), false),
                  ansi_sgr_parameter(background_of(attribute), true));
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

PreviewEnd run_preview(const SegmentImage& image, const std::vector<Key>& keys)
{
    auto pc = std::make_unique<MemoryPc>();
    pc->push_keys(keys);
    auto copy = std::make_unique<SegmentImage>(image);
    Segment segment(copy->data());
    Viewer viewer(segment, *pc);
    run_viewer(viewer);
    return PreviewEnd{pc->screen(), viewer_running(viewer)};
}

std::vector<PcScreen> preview_pages(const SegmentImage& image)
{
    auto pc = std::make_unique<MemoryPc>();
    auto copy = std::make_unique<SegmentImage>(image);
    Segment segment(copy->data());
    Viewer viewer(segment, *pc);
    start_viewer(viewer);
    std::vector<PcScreen> pages{pc->screen()};
    const Key page_down = bios_key(press_of(PcKey::page_down));
    // PgDn on the last page shows it again: the pages end there.
    while (press_key(viewer, page_down)) {
        if (format_screen(pc->screen(), PreviewFormat::attrs) ==
            format_screen(pages.back(), PreviewFormat::attrs))
            break;
        pages.push_back(pc->screen());
    }
    return pages;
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
            out += cp437_glyphs_to_utf8({&cell.character, 1});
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

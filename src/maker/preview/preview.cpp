#include "maker/preview/preview.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "chain/command_chain.h"
#include "console/memory/memory_pc.h"
#include "maker/pipeline/encoding.h"
#include "rules/pc_colours.h"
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

namespace {

template <typename Words> PreviewEnd run_over(BasicSegment<Words>& segment, const std::vector<Key>& keys)
{
    auto pc = std::make_unique<MemoryPc>();
    pc->push_keys(keys);
    BasicViewer<Words> viewer(segment, *pc);
    run_viewer(viewer);
    return PreviewEnd{pc->screen(), viewer_running(viewer)};
}

} // namespace

PreviewEnd run_preview(const SegmentImage& image, const std::vector<Key>& keys)
{
    auto copy = std::make_unique<SegmentImage>(image);
    Segment segment(copy->data());
    return run_over(segment, keys);
}

PreviewEnd run_large_preview(std::span<const std::uint8_t> image, std::size_t segment_bytes,
                             const std::vector<Key>& keys)
{
    std::vector<std::uint8_t> copy(segment_bytes, 0);
    std::copy(image.begin(), image.end(), copy.begin());
    LargeSegment segment(copy.data(), segment_bytes);
    return run_over(segment, keys);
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

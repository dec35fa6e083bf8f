#include "maker/preview/preview.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <utility>

#include "chain/command_chain.h"
#include "console/memory/memory_pc.h"
#include "maker/base/glyph_text.h"
#include "rules/pc_colours.h"
#include "rules/pc_keyboard.h"
#include "state/viewer.h"

namespace selfdoc {

namespace {

// Every trouble but none, by the name --print-fails gives it.
constexpr std::pair<const char*, FileTrouble> print_troubles[] = {
    {"cannot-open", FileTrouble::cannot_open},   {"no-name", FileTrouble::no_name},
    {"not-found", FileTrouble::not_found},       {"denied", FileTrouble::denied},
    {"folder", FileTrouble::is_folder},          {"no-reader", FileTrouble::no_reader},
    {"write-failed", FileTrouble::write_failed}, {"disk-full", FileTrouble::disk_full},
    {"stalled", FileTrouble::stalled},           {"no-spooler", FileTrouble::no_spooler},
    {"no-printer", FileTrouble::no_printer},     {"spooler-failed", FileTrouble::spooler_failed},
};
static_assert(std::size(print_troubles) == file_trouble_count - 1);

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

std::optional<FileTrouble> parse_print_trouble(const std::string& name)
{
    for (const auto& [trouble_name, trouble] : print_troubles) {
        if (name == trouble_name)
            return trouble;
    }
    return std::nullopt;
}

std::string print_trouble_names()
{
    std::string names;
    for (const auto& [trouble_name, trouble] : print_troubles)
        names += (names.empty() ? "" : ", ") + std::string(trouble_name);
    return names;
}

namespace {

template <typename Words>
PreviewEnd run_over(BasicSegment<Words>& segment, const std::vector<Key>& keys, FileTrouble print_fails)
{
    auto pc = std::make_unique<MemoryPc>();
    pc->push_keys(keys);
    pc->fail_prints(print_fails);
    BasicViewer<Words> viewer(segment, *pc);
    run_viewer(viewer);
    return PreviewEnd{pc->screen(), viewer_running(viewer)};
}

// Every page of the document, from the first to the last full page.
template <typename Words> std::vector<PcScreen> pages_over(BasicSegment<Words>& segment)
{
    auto pc = std::make_unique<MemoryPc>();
    BasicViewer<Words> viewer(segment, *pc);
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

} // namespace

PreviewEnd run_preview(const SegmentImage& image, const std::vector<Key>& keys, FileTrouble print_fails)
{
    auto copy = std::make_unique<SegmentImage>(image);
    Segment segment(copy->data());
    return run_over(segment, keys, print_fails);
}

PreviewEnd run_large_preview(std::span<const std::uint8_t> image, std::size_t segment_bytes,
                             const std::vector<Key>& keys, FileTrouble print_fails)
{
    std::vector<std::uint8_t> copy(segment_bytes, 0);
    std::copy(image.begin(), image.end(), copy.begin());
    LargeSegment segment(copy.data(), segment_bytes);
    return run_over(segment, keys, print_fails);
}

std::vector<PcScreen> preview_pages(const SegmentImage& image)
{
    auto copy = std::make_unique<SegmentImage>(image);
    Segment segment(copy->data());
    return pages_over(segment);
}

std::vector<PcScreen> large_preview_pages(std::span<const std::uint8_t> image, std::size_t segment_bytes)
{
    std::vector<std::uint8_t> copy(segment_bytes, 0);
    std::copy(image.begin(), image.end(), copy.begin());
    LargeSegment segment(copy.data(), segment_bytes);
    return pages_over(segment);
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

// Previews: the real viewer core run on the in-memory PC over a segment
// image, its final screen written out as text, with colours, or with the
// attributes spelled out.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/video/pc_screen.h"
#include "maker/codec/block_builder.h"
#include "state/console.h"

namespace selfdoc {

enum class PreviewFormat { text, ansi, attrs };

std::optional<PreviewFormat> parse_preview_format(const std::string& name);

// What --print-fails names: a trouble every print of the preview then
// fails with, as a real printer or file would (disk-full, no-printer, ...).
std::optional<FileTrouble> parse_print_trouble(const std::string& name);
// The names, in order, for a usage message.
std::string print_trouble_names();

// Where a preview ends: the screen as the PC shows it, and whether the
// viewer still waits for keys (or has quit).
struct PreviewEnd {
    PcScreen screen;
    bool running = false;
};

// Runs the viewer over image until the keys run out or it quits; every
// print fails with print_fails, unless it is none.
PreviewEnd run_preview(const SegmentImage& image, const std::vector<Key>& keys,
                       FileTrouble print_fails = FileTrouble::none);
// The same over a large segment image of the large layout's viewer, mapped
// as segment_bytes (a power of two that holds it).
PreviewEnd run_large_preview(std::span<const std::uint8_t> image, std::size_t segment_bytes,
                             const std::vector<Key>& keys, FileTrouble print_fails = FileTrouble::none);

// Every page of the document as the viewer shows it: the first screen,
// then one PgDn after another until the last page shows.
std::vector<PcScreen> preview_pages(const SegmentImage& image);
std::vector<PcScreen> large_preview_pages(std::span<const std::uint8_t> image, std::size_t segment_bytes);

std::string format_screen(const PcScreen& screen, PreviewFormat format);

} // namespace selfdoc

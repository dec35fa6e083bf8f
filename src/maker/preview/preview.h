// Previews: the real viewer core run on the in-memory PC over a segment
// image, its final screen written out as text, with colours, or with the
// attributes spelled out.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/video/pc_screen.h"
#include "maker/codec/block_builder.h"
#include "state/console.h"

namespace selfdoc {

enum class PreviewFormat { text, ansi, attrs };

std::optional<PreviewFormat> parse_preview_format(const std::string& name);

// Where a preview ends: the screen as the PC shows it, and whether the
// viewer still waits for keys (or has quit).
struct PreviewEnd {
    PcScreen screen;
    bool running = false;
};

// Runs the viewer over image until the keys run out or it quits.
PreviewEnd run_preview(const SegmentImage& image, const std::vector<Key>& keys);

// Every page of the document as the viewer shows it: the first screen,
// then one PgDn after another until the last page shows.
std::vector<PcScreen> preview_pages(const SegmentImage& image);

std::string format_screen(const PcScreen& screen, PreviewFormat format);

} // namespace selfdoc

// Pictures of the screen for web pages and READMEs: the 80 x 25 cells with
// their code page 437 glyphs in the exact VGA palette, as an HTML document
// (a <pre> of coloured runs, every style inline, so that it can be copied
// into another page whole) or as an SVG image (every glyph at its cell).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/video/pc_screen.h"

namespace selfdoc {

enum class PictureFormat { html, svg };

// "html" or "svg"; none for anything else.
std::optional<PictureFormat> parse_picture_format(const std::string& name);

// The screen as a picture; the cursor, an underline in its cell's
// foreground colour, where it stands when shown: a preview shows it while
// the viewer still waits for keys, not once it has quit, as the page does.
std::string screen_picture(const PcScreen& screen, PictureFormat format, bool show_cursor);

// The pages of a document, one screen under another, as one HTML document
// (the cursor not shown: the pages are the document, not a session).
std::string html_pages_picture(const std::vector<PcScreen>& pages);

} // namespace selfdoc

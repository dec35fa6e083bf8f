// The stage for the control characters of a document: tabs expanded to
// their stops, every other kind (a form feed, an escape, a backspace) said
// once with its first place and its count, kept as the glyph it shows.
#pragma once

#include <optional>

#include "maker/pipeline/findings.h"
#include "maker/pipeline/text_lines.h"

namespace selfdoc {

// tab_width: the columns between tab stops; none keeps a tab as its glyph.
// NUL bytes are left to the markup checks, which name each one.
void expand_control_characters(TextLines& text, std::optional<std::size_t> tab_width, Findings& findings);

} // namespace selfdoc

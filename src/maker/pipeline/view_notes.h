// Notes on what legal text does to the reader's view beyond its own line:
// a jump mark that is not at the start of its line (F1-F10 then scroll
// every row sideways to its column), lines longer than the screen (read
// only by scrolling sideways), and a colour still in force at the end of
// the document (every Home draws the first page in it).
#pragma once

#include <cstdint>
#include <span>

#include "maker/pipeline/findings.h"

namespace selfdoc {

// lines: code page 437 text, each line ended by CR LF. The notes are added
// in the order of their places, the long lines' and the colour's last.
void note_view_effects(std::span<const std::uint8_t> lines, Findings& findings);

} // namespace selfdoc

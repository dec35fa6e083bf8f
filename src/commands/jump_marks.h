// F1 to F10: bring the next jump mark of a digit to the top of the window,
// every row shown from the mark's tilde.
#pragma once

#include <cstdint>

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

// Reads the line from position to its CR for a tilde, a number sign and
// the mark character; on a hit, after is the position just behind them.
// Unlike the renderer it ends the line at a CR in any place and reads a
// tilde after the number sign as new markup.
bool find_mark_in_line(const DocumentBlock& block, Address position, std::uint8_t mark, Address& after);

ResumeAt jump_to_mark(Viewer& viewer, std::uint8_t mark);

} // namespace selfdoc

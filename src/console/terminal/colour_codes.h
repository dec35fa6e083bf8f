// The PC colours on a terminal: as the 16 ANSI colours, or as the exact VGA
// palette in 24-bit colour.
#pragma once

#include <stdint.h>

#include "console/terminal/byte_buffer.h"
#include "rules/pc_colours.h"

namespace selfdoc {

enum class ColourMode : uint8_t { sixteen, truecolor };

// The colour mode the environment asks for: COLORTERM truecolor or 24bit.
// colorterm may be a null pointer (not set).
[[nodiscard]] ColourMode colour_mode_for(const char* colorterm);

// Appends the SGR parameters that select the PC colour (0-15) as the
// foreground or the background, without the CSI and the final 'm'.
void append_colour_parameters(ByteBuffer& out, uint8_t pc_colour, bool background, ColourMode mode);

} // namespace selfdoc

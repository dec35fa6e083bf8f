// The PC colours as web pages write them: a colour of the VGA palette in
// CSS's hex notation, and the style rules that colour the page's cells.
#pragma once

#include <cstdint>
#include <string>

namespace selfdoc {

// "#RRGGBB" of a PC colour, 0 to 15.
std::string css_colour(std::uint8_t pc_colour);

// One rule per colour and side: .f0 to .fF give the foreground, .b0 to .bF
// the background, bright backgrounds included.
std::string palette_rules();

} // namespace selfdoc

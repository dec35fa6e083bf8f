// What a terminal's select-graphic-rendition sequences (ESC [ ... m) set:
// bold, underline, reverse and the colours, the colours as the nearest of
// the 16 PC colours, whether the sequence names one of the 16, one of the
// 256 or a colour by its red, green and blue.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/pc_colours.h"

namespace selfdoc {

struct SgrState {
    std::optional<std::uint8_t> foreground; // a PC colour; none: the document's
    std::optional<std::uint8_t> background; // a PC colour 0-7; none: the document's
    bool bold = false;
    bool underline = false; // italic too, which a text screen cannot show either
    bool reverse = false;

    friend bool operator==(const SgrState&, const SgrState&) = default;
};

// Applies the parameters of one sequence, the text between "ESC [" and "m"
// (empty is the reset). Parameters that set what a PC screen cannot show
// (blinking, faint, crossed out, fonts) are passed over.
void apply_sgr(SgrState& state, std::string_view parameters);

// The PC colour nearest to colour; among the eight dark ones only when
// dark_only, as a background (a bright one would blink on a PC).
std::uint8_t nearest_pc_colour(Rgb colour, bool dark_only);

} // namespace selfdoc

// The segment image that the viewer carries: a section of its own in the
// executable, which mkselfdoc replaces in a copy of the viewer.
#pragma once

#include <stdint.h>

#include "state/segment.h"

namespace selfdoc {

inline constexpr char viewer_segment_section[] = ".selfdoc";

extern uint8_t viewer_segment[segment_size];

} // namespace selfdoc

// The segment image that the viewer carries: a section of its own in the
// executable, which mkselfdoc replaces in a copy of the viewer.
#pragma once

#include <stdint.h>

#include "state/segment.h"

namespace selfdoc {

inline constexpr char viewer_segment_section[] = ".selfdoc";

extern uint8_t viewer_segment[segment_size];

// The layout a viewer program is built for: the classic one unless its
// build asks for the large one alone.
#if SELFDOC_LARGE_LAYOUT && !SELFDOC_CLASSIC_LAYOUT
using ProgramWords = LargeWords;
#else
using ProgramWords = ClassicWords;
#endif

// The program's segment where the loader put it. A large one is as large as
// its size word says, which the maker writes and the program's header has
// the loader map (a power of two; a word that is none counts as the power
// below it, 64 KiB at the least).
template <typename Words = ProgramWords> BasicSegment<Words> program_segment()
{
    if constexpr (Words::sized_segment) {
        uint32_t stored = 0;
        for (size_t k = Words::word_size; k-- > 0;)
            stored = stored << 8 | viewer_segment[segment_size_address + k];
        size_t size = segment_size;
        while (size * 2 <= stored)
            size *= 2;
        return BasicSegment<Words>(viewer_segment, size);
    } else {
        return BasicSegment<Words>(viewer_segment);
    }
}

} // namespace selfdoc

// The two layouts of the viewer's segment, told apart by the width of their
// words. The classic layout is one 64 KiB segment of 16-bit words, the
// real-mode machine's; the large layout is a segment as large as its
// document needs, of 32-bit words. The core is written once over either.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The layouts a build makes the core for: a freestanding viewer is built
// for one (its command line defines SELFDOC_CLASSIC_LAYOUT or
// SELFDOC_LARGE_LAYOUT as 1), so that the compiler sees only that one; the
// host builds both.
#if !defined(SELFDOC_CLASSIC_LAYOUT) && !defined(SELFDOC_LARGE_LAYOUT)
#define SELFDOC_CLASSIC_LAYOUT 1
#define SELFDOC_LARGE_LAYOUT 1
#endif
#ifndef SELFDOC_CLASSIC_LAYOUT
#define SELFDOC_CLASSIC_LAYOUT 0
#endif
#ifndef SELFDOC_LARGE_LAYOUT
#define SELFDOC_LARGE_LAYOUT 0
#endif

namespace selfdoc {

struct ClassicWords {
    // An offset in the segment; arithmetic on it wraps at 64 KiB.
    using Address = uint16_t;
    // A stored word, unsigned.
    using Word = uint16_t;
    // Line indexes, line_count and column_offset, compared signed.
    using Line = int16_t;
    static constexpr size_t word_size = 2;
    // The text places of the go-to-line field: four digits.
    static constexpr uint8_t line_places = 4;
    // The segment's size is fixed; an address cannot leave it.
    static constexpr bool sized_segment = false;
};

struct LargeWords {
    using Address = uint32_t;
    using Word = uint32_t;
    using Line = int32_t;
    static constexpr size_t word_size = 4;
    // Room for any line number; a document of up to 9,999 lines uses four.
    static constexpr uint8_t line_places = 10;
    // The segment's size is a power of two its image records; an address
    // is taken modulo that size, so no read can leave the segment.
    static constexpr bool sized_segment = true;
};

} // namespace selfdoc

// The forms of the characters code page 437 lacks that decompose into ones
// it has, accents dropped (ř is r, ǘ is ü, ﬁ is fi), from the Unicode
// Character Database by scripts/make-decompositions.
#pragma once

#include <span>

namespace selfdoc {

struct Decomposition {
    char32_t code_point;
    const char32_t* form; // ended by U+0000; may still hold characters the code page lacks
};

// Sorted by code point.
std::span<const Decomposition> decompositions();

} // namespace selfdoc

// Where a program file keeps the viewer's segment image.
#pragma once

#include <cstddef>

namespace selfdoc {

struct SectionPlace {
    std::size_t offset = 0; // file offset of the section's first byte
    std::size_t size = 0;
    // A large layout's segment: the bytes the loader maps from the
    // section's address on, and the file offsets of the program header and
    // the section header that a larger document rewrites.
    bool large = false;
    std::size_t mapped = 0;
    std::size_t program_header = 0;
    std::size_t section_header = 0;
};

} // namespace selfdoc

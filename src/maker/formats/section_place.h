// Where a program file keeps the viewer's segment image.
#pragma once

#include <cstddef>

namespace selfdoc {

struct SectionPlace {
    std::size_t offset = 0; // file offset of the section's first byte
    std::size_t size = 0;
};

} // namespace selfdoc

#include "maker/formats/elf/host_program.h"

#include <algorithm>
#include <cassert>

#include "maker/formats/elf/elf_section.h"

namespace selfdoc {

std::vector<std::uint8_t> make_host_program(std::span<const std::uint8_t> viewer, SectionPlace place,
                                            const SegmentImage& image)
{
    assert(place.size == image.size() && place.offset + place.size <= viewer.size());
    std::vector<std::uint8_t> program(viewer.begin(), viewer.end());
    std::copy(image.begin(), image.end(), program.begin() + static_cast<std::ptrdiff_t>(place.offset));
    return program;
}

Result<PackedDocument> read_host_program(std::span<const std::uint8_t> program)
{
    const auto place = find_segment_section(program);
    if (!place.ok())
        return place.failure();
    return read_segment(program.subspan(place.value().offset, place.value().size));
}

} // namespace selfdoc

#include "maker/formats/elf/host_program.h"

#include <algorithm>

#include "maker/formats/elf/elf_section.h"

namespace selfdoc {

Result<std::vector<std::uint8_t>> make_host_program(std::span<const std::uint8_t> viewer,
                                                    const SegmentImage& image)
{
    const auto place = find_segment_section(viewer);
    if (!place.ok())
        return place.failure();
    std::vector<std::uint8_t> program(viewer.begin(), viewer.end());
    std::copy(image.begin(), image.end(),
              program.begin() + static_cast<std::ptrdiff_t>(place.value().offset));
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

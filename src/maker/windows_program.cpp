#include "maker/windows_program.h"

#include <algorithm>
#include <string>

#include "maker/pe_section.h"

namespace selfdoc {

Result<std::vector<std::uint8_t>> make_windows_program(std::span<const std::uint8_t> carried,
                                                       const SegmentImage& image)
{
    PeSegment place;
    std::string reason;
    if (!find_pe_segment(carried, place, reason))
        return Error{"", 0, 0, reason};
    std::vector<std::uint8_t> program(carried.begin(), carried.end());
    std::copy(image.begin(), image.end(),
              program.begin() + static_cast<std::ptrdiff_t>(place.section.offset));
    const std::uint32_t checksum = pe_checksum(program, place.checksum_offset);
    for (int i = 0; i < 4; ++i)
        program[place.checksum_offset + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
    return program;
}

Result<PackedDocument> read_windows_program(std::span<const std::uint8_t> program)
{
    PeSegment place;
    std::string reason;
    if (!find_pe_segment(program, place, reason))
        return Error{"", 0, 0, reason};
    return read_segment(program.subspan(place.section.offset, place.section.size));
}

} // namespace selfdoc

#include "maker/windows_program.h"

#include <algorithm>

#include "maker/pe_section.h"

namespace selfdoc {

bool make_windows_program(std::span<const std::uint8_t> carried, const SegmentImage& image,
                          std::vector<std::uint8_t>& program, std::string& reason)
{
    PeSegment place;
    if (!find_pe_segment(carried, place, reason))
        return false;
    program.assign(carried.begin(), carried.end());
    std::copy(image.begin(), image.end(),
              program.begin() + static_cast<std::ptrdiff_t>(place.section.offset));
    const std::uint32_t checksum = pe_checksum(program, place.checksum_offset);
    for (int i = 0; i < 4; ++i)
        program[place.checksum_offset + i] = static_cast<std::uint8_t>(checksum >> (8 * i));
    return true;
}

PackedDocument read_windows_program(std::span<const std::uint8_t> program)
{
    PackedDocument document;
    PeSegment place;
    if (!find_pe_segment(program, place, document.reason))
        return document;
    return read_segment(program.subspan(place.section.offset, place.section.size));
}

} // namespace selfdoc

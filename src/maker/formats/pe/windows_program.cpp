#include "maker/formats/pe/windows_program.h"

#include <algorithm>

#include "maker/base/little_endian.h"
#include "maker/formats/pe/pe_section.h"

namespace selfdoc {

std::vector<std::uint8_t> make_windows_program(std::span<const std::uint8_t> carried, const PeSegment& place,
                                               const SegmentImage& image)
{
    std::vector<std::uint8_t> program(carried.begin(), carried.end());
    std::copy(image.begin(), image.end(),
              program.begin() + static_cast<std::ptrdiff_t>(place.section.offset));
    put_dword(program, place.checksum_offset, pe_checksum(program, place.checksum_offset));
    return program;
}

Result<PackedDocument> read_windows_program(std::span<const std::uint8_t> program)
{
    const auto found = find_pe_segment(program);
    if (!found.ok())
        return found.failure();
    const SectionPlace& place = found.value().section;
    return read_segment(program.subspan(place.offset, place.size));
}

} // namespace selfdoc

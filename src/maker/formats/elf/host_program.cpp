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
    auto document = read_segment(program.subspan(place.value().offset, place.value().size));
    if (document.ok() && document.value().layout == BlockLayout::large &&
        document.value().segment_bytes > place.value().mapped)
        return Error::because("is a damaged ELF program: its large segment of " +
                              std::to_string(document.value().segment_bytes) + " bytes is mapped for " +
                              std::to_string(place.value().mapped) + " only");
    return document;
}

} // namespace selfdoc

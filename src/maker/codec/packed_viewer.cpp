#include "maker/codec/packed_viewer.h"

#include <algorithm>

#include "maker/base/little_endian.h"
#include "maker/codec/segment_view.h"

namespace selfdoc {

PackedDocument document_of(const SegmentView& view)
{
    PackedDocument document;
    document.text.assign(view.text().begin(), view.text().end());
    document.title.assign(view.title().begin(), view.title().end());
    document.line_count = view.line_count();
    document.block_end = view.block_end();
    document.block_limit = view.block_limit();
    document.block_room = view.block_room();
    return document;
}

bool is_large_segment(std::span<const std::uint8_t> segment)
{
    return segment.size() >= signature_address + signature_length &&
           std::equal(large_segment_signature, large_segment_signature + signature_length,
                      segment.begin() + signature_address);
}

Result<std::size_t> large_segment_bytes(std::span<const std::uint8_t> segment)
{
    if (segment.size() < segment_size_address + large_block.word_bytes)
        return Error::because("the large segment is too short to hold its size");
    const auto size =
        static_cast<std::size_t>(read_le(segment, segment_size_address, large_block.word_bytes));
    if (size < segment_size || size > largest_large_segment || (size & (size - 1)) != 0 ||
        size < segment.size())
        return Error::because("the large segment's size word says " + std::to_string(size) +
                              " bytes, not a power of two from 65536 to " +
                              std::to_string(largest_large_segment) + " that holds its " +
                              std::to_string(segment.size()) + " bytes");
    return size;
}

Result<PackedDocument> read_segment(std::span<const std::uint8_t> segment, SegmentLayout layout)
{
    const bool large = is_large_segment(segment);
    std::size_t bytes = segment_size;
    if (large) {
        const auto size = large_segment_bytes(segment);
        if (!size.ok())
            return size.failure();
        bytes = size.value();
    }
    const auto view = SegmentView::read(segment, layout, large ? large_block : classic_block);
    if (!view.ok())
        return view.failure();
    PackedDocument document = document_of(view.value());
    document.layout = large ? BlockLayout::large : BlockLayout::classic;
    document.segment_bytes = bytes;
    return document;
}

} // namespace selfdoc

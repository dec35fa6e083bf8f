#include "maker/codec/packed_viewer.h"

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

Result<PackedDocument> read_segment(std::span<const std::uint8_t> segment, SegmentLayout layout)
{
    const auto view = SegmentView::read(segment, layout);
    if (!view.ok())
        return view.failure();
    return document_of(view.value());
}

} // namespace selfdoc

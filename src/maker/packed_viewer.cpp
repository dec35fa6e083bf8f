#include "maker/packed_viewer.h"

#include <algorithm>
#include <memory>

#include "maker/dos_program.h"
#include "maker/elf_section.h"
#include "maker/html_page.h"
#include "state/document_block.h"

namespace selfdoc {

PackedDocument read_segment(std::span<const std::uint8_t> image, SegmentLayout layout)
{
    PackedDocument document;
    std::vector<std::uint8_t> copy(image.begin(), image.end());
    Segment segment(copy.data(), layout);
    const std::size_t text_start = layout.text();
    const DocumentBlock block(segment);
    const std::size_t length = block.document_length();
    const std::int16_t lines = block.line_count();
    const std::size_t table = block.line_table_address();
    const std::size_t end = table + 2 * static_cast<std::size_t>(lines > 0 ? lines : 0);
    if (lines < 1 || length < end_of_file_line.size() || table != text_start + length || end > segment_size) {
        document.reason = "the document block is damaged (its header words do not fit together)";
        return document;
    }
    const auto text_begin = image.begin() + text_start;
    document.text.assign(text_begin, text_begin + static_cast<std::ptrdiff_t>(length));
    if (!std::equal(end_of_file_line.begin(), end_of_file_line.end(), document.text.end() - 11) ||
        static_cast<std::size_t>(std::count(document.text.begin(), document.text.end(), 0x0A)) !=
            static_cast<std::size_t>(lines)) {
        document.reason = "the document block is damaged (its text does not match its line count)";
        return document;
    }
    const auto title_begin = image.begin() + layout.title_line + 1;
    document.title.assign(title_begin, title_begin + title_text_length);
    document.line_count = static_cast<std::size_t>(lines);
    document.block_end = end;
    document.block_room = layout.block < block_limit ? block_limit - layout.block : 0;
    document.ok = true;
    return document;
}

PackedDocument read_packed_viewer(std::span<const std::uint8_t> executable)
{
    SectionPlace place;
    PackedDocument document;
    if (is_mz_program(executable)) {
        auto image = std::make_unique<SegmentImage>();
        SegmentLayout layout;
        if (!load_dos_program(executable, *image, layout, document.reason))
            return document;
        return read_segment(*image, layout);
    }
    if (is_html_page(executable)) {
        auto image = std::make_unique<SegmentImage>();
        if (!read_html_page(executable, *image, document.reason))
            return document;
        return read_segment(*image);
    }
    if (!find_segment_section(executable, place, document.reason))
        return document;
    return read_segment(executable.subspan(place.offset, place.size));
}

} // namespace selfdoc

#include "maker/codec/block_builder.h"

#include <algorithm>
#include <cassert>

#include "state/document_block.h"

namespace selfdoc {

namespace {

bool well_formed(std::span<const std::uint8_t> lines)
{
    if (!lines.empty() && (lines.size() < 2 || lines[lines.size() - 2] != 0x0D || lines.back() != 0x0A))
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == 0x0D && (i + 1 >= lines.size() || lines[i + 1] != 0x0A))
            return false;
        if (lines[i] == 0x0A && (i == 0 || lines[i - 1] != 0x0D))
            return false;
    }
    return true;
}

} // namespace

BlockSizes measure_block(std::span<const std::uint8_t> lines, SegmentLayout layout)
{
    BlockSizes sizes;
    sizes.document_length = lines.size() + end_of_file_line.size();
    sizes.line_count = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), 0x0A)) + 1;
    sizes.block_bytes = block_header_length + sizes.document_length + 2 * sizes.line_count;
    sizes.room = layout.block < block_limit ? block_limit - layout.block : 0;
    return sizes;
}

Result<Done> build_segment(std::span<const std::uint8_t> lines, std::span<const std::uint8_t> title,
                           SegmentImage& out, SegmentLayout layout)
{
    if (!well_formed(lines))
        return Error::because("line ends must be CR LF pairs, and CR and LF may occur nowhere else");
    if (title.size() > title_text_length)
        return Error::because("the title has " + std::to_string(title.size()) + " characters, more than " +
                         std::to_string(title_text_length));
    const BlockSizes sizes = measure_block(lines, layout);
    if (sizes.block_bytes > sizes.room)
        return Error::because("the document needs " + std::to_string(sizes.block_bytes) + " bytes of block (" +
                         std::to_string(sizes.document_length) + " bytes of text in " +
                         std::to_string(sizes.line_count) +
                         " lines, with line table), but the segment has room for " +
                         std::to_string(sizes.room));

    out.fill(0);
    std::copy_n(segment_signature, signature_length, out.begin() + signature_address);
    auto title_row = out.begin() + layout.title_line;
    std::fill_n(title_row + 1, title_text_length, ' ');
    std::copy(title.begin(), title.end(), title_row + 1);

    const Address text_start = layout.text();
    auto text = out.begin() + text_start;
    text = std::copy(lines.begin(), lines.end(), text);
    std::copy(end_of_file_line.begin(), end_of_file_line.end(), text);

    Segment segment(out.data(), layout);
    const auto table = static_cast<Address>(text_start + sizes.document_length);
    const auto header = [&](Address offset, std::size_t value) {
        segment.set_word(static_cast<Address>(layout.block + offset), static_cast<std::uint16_t>(value));
    };
    header(DocumentBlock::top_line_offset, 0);
    header(DocumentBlock::column_offset_offset, 0);
    header(DocumentBlock::draw_row_offset, 0);
    header(DocumentBlock::document_length_offset, sizes.document_length);
    header(DocumentBlock::line_count_offset, sizes.line_count);
    header(DocumentBlock::line_table_address_offset, table);

    // Entry 0 is the text's first byte; each CR LF but the last starts a line.
    std::size_t entry = 0;
    auto add_entry = [&](std::size_t address) {
        segment.set_word(static_cast<Address>(table + 2 * entry), static_cast<std::uint16_t>(address));
        ++entry;
    };
    add_entry(text_start);
    for (std::size_t i = 0; i + 1 < sizes.document_length; ++i) {
        const std::size_t address = text_start + i;
        if (out[address] == 0x0A && i + 1 < sizes.document_length)
            add_entry(address + 1);
    }
    assert(entry == sizes.line_count);
    return Done{};
}

} // namespace selfdoc

#include "maker/codec/block_builder.h"

#include <algorithm>
#include <cassert>

#include "maker/base/little_endian.h"
#include "maker/codec/line_ends.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

namespace {

// Lines the block can take: each ended by CR LF, CR and LF nowhere else.
bool well_formed(std::span<const std::uint8_t> lines)
{
    if (!lines.empty() && lines.back() != byte_lf)
        return false;
    return !stray_line_end(lines);
}

} // namespace

BlockSizes measure_block(std::span<const std::uint8_t> lines, SegmentLayout layout, const BlockFormat& format)
{
    BlockSizes sizes;
    sizes.document_length = lines.size() + end_of_file_line.size();
    sizes.line_count = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), byte_lf)) + 1;
    sizes.block_bytes = format.header_length() + sizes.document_length + format.word_bytes * sizes.line_count;
    const std::size_t limit = format.limit(segment_size);
    sizes.room = layout.block < limit ? limit - layout.block : 0;
    return sizes;
}

Result<Done> build_segment(std::span<const std::uint8_t> lines, std::span<const std::uint8_t> title,
                           SegmentImage& out, SegmentLayout layout)
{
    constexpr BlockFormat format = classic_block;
    if (!well_formed(lines))
        return Error::because("line ends must be CR LF pairs, and CR and LF may occur nowhere else");
    if (title.size() > title_text_length)
        return Error::because("the title has " + std::to_string(title.size()) + " characters, more than " +
                              std::to_string(title_text_length));
    const BlockSizes sizes = measure_block(lines, layout, format);
    if (sizes.block_bytes > sizes.room)
        return Error::because(
            "the document needs " + std::to_string(sizes.block_bytes) + " bytes of block (" +
            std::to_string(sizes.document_length) + " bytes of text in " + std::to_string(sizes.line_count) +
            " lines, with line table), but the segment has room for " + std::to_string(sizes.room));

    out.fill(0);
    std::copy_n(segment_signature, signature_length, out.begin() + signature_address);
    auto title_row = out.begin() + layout.title_line;
    std::fill_n(title_row + 1, title_text_length, ' ');
    std::copy(title.begin(), title.end(), title_row + 1);

    const std::size_t text_start = layout.block + format.header_length();
    auto text = out.begin() + static_cast<std::ptrdiff_t>(text_start);
    text = std::copy(lines.begin(), lines.end(), text);
    std::copy(end_of_file_line.begin(), end_of_file_line.end(), text);

    const std::size_t table = text_start + sizes.document_length;
    const auto header = [&](HeaderWord word, std::size_t value) {
        write_le(out, layout.block + format.offset_of(word), format.word_bytes, value);
    };
    header(HeaderWord::top_line, 0);
    header(HeaderWord::column_offset, 0);
    header(HeaderWord::draw_row, 0);
    header(HeaderWord::document_length, sizes.document_length);
    header(HeaderWord::line_count, sizes.line_count);
    header(HeaderWord::line_table_address, table);

    // Entry 0 is the text's first byte; each CR LF but the last starts a line.
    std::size_t entry = 0;
    const auto add_entry = [&](std::size_t address) {
        write_le(out, table + format.word_bytes * entry, format.word_bytes, address);
        ++entry;
    };
    add_entry(text_start);
    for (std::size_t i = 0; i + 1 < sizes.document_length; ++i) {
        if (out[text_start + i] == byte_lf)
            add_entry(text_start + i + 1);
    }
    assert(entry == sizes.line_count);
    return Done{};
}

} // namespace selfdoc

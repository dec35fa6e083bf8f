#include "maker/codec/packed_viewer.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>

#include "maker/base/little_endian.h"
#include "rules/markup.h"
#include "state/document_block.h"

namespace selfdoc {

namespace {

std::string address_name(std::size_t address)
{
    char name[16];
    std::snprintf(name, sizeof name, "0x%04zX", address);
    return name;
}

Error damaged(const std::string& what)
{
    return Error::because("the document block is damaged: " + what);
}

// The six header words, the view state first.
struct BlockHeader {
    std::uint16_t top_line = 0;
    std::uint16_t column_offset = 0;
    std::uint16_t draw_row = 0;
    std::size_t length = 0;
    std::size_t lines = 0;
    std::size_t table = 0;
};

BlockHeader header_of(std::span<const std::uint8_t> segment, SegmentLayout layout)
{
    const auto word = [&](Address offset) { return word_at(segment, layout.block + offset); };
    return {word(DocumentBlock::top_line_offset),   word(DocumentBlock::column_offset_offset),
            word(DocumentBlock::draw_row_offset),   word(DocumentBlock::document_length_offset),
            word(DocumentBlock::line_count_offset), word(DocumentBlock::line_table_address_offset)};
}

Result<Done> check_layout(SegmentLayout layout)
{
    if (std::size_t{layout.block} + block_header_length > block_limit)
        return damaged("it begins at " + address_name(layout.block) + ", with no room below " +
                       address_name(block_limit));
    if (std::size_t{layout.title_line} + title_line_length > layout.block)
        return damaged("the title row at " + address_name(layout.title_line) + " runs into it");
    return Done{};
}

Result<Done> check_header(const BlockHeader& header, SegmentLayout layout)
{
    if (header.top_line != 0 || header.column_offset != 0 || header.draw_row != 0)
        return damaged("its view words are not 0");
    if (header.lines < 1 || header.lines > 0x7FFF)
        return damaged("its line count is " + std::to_string(header.lines));
    if (header.length < end_of_file_line.size())
        return damaged("its text of " + std::to_string(header.length) +
                       " bytes cannot hold the end-of-file line");
    if (header.table != layout.text() + header.length)
        return damaged("its line table is at " + address_name(header.table) + ", not right behind its " +
                       std::to_string(header.length) + " bytes of text (" +
                       address_name(layout.text() + header.length) + ")");
    const std::size_t end = header.table + 2 * header.lines;
    if (end > block_limit)
        return damaged("it ends at " + address_name(end) + ", past " + address_name(block_limit) +
                       " where the stack reserve begins");
    return Done{};
}

// Every line ends with CR LF, CR and LF stand nowhere else, and the last
// line is the end-of-file line.
Result<Done> check_text(std::span<const std::uint8_t> text, std::size_t lines, Address text_address)
{
    if (!std::equal(end_of_file_line.begin(), end_of_file_line.end(), text.end() - end_of_file_line.size()))
        return damaged("its text does not end with the end-of-file line");
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool cr_alone = text[i] == byte_cr && (i + 1 == text.size() || text[i + 1] != byte_lf);
        const bool lf_alone = text[i] == byte_lf && (i == 0 || text[i - 1] != byte_cr);
        if (cr_alone || lf_alone)
            return damaged("its text holds a CR or LF outside a CR LF pair at " +
                           address_name(text_address + i));
        pairs += text[i] == byte_lf ? 1 : 0;
    }
    if (pairs != lines)
        return damaged("its text holds " + std::to_string(pairs) + " lines, but its line count is " +
                       std::to_string(lines));
    return Done{};
}

Result<Done> check_line_table(std::span<const std::uint8_t> segment, const BlockHeader& header,
                              Address text_address)
{
    std::size_t line = 0;
    for (std::size_t i = 0; i < header.length; ++i) {
        if (i != 0 && segment[text_address + i - 1] != byte_lf)
            continue;
        const std::size_t entry = word_at(segment, header.table + 2 * line);
        const std::size_t expected = text_address + i;
        if (entry != expected)
            return damaged("line " + std::to_string(line + 1) + " of its line table starts at " +
                           address_name(entry) + ", not at " + address_name(expected) +
                           (line == 0 ? ", the text's first byte" : ", right after the CR LF before it"));
        ++line;
    }
    return Done{};
}

} // namespace

Result<PackedDocument> read_segment(std::span<const std::uint8_t> segment, SegmentLayout layout)
{
    assert(segment.size() == segment_size);
    if (const auto placed = check_layout(layout); !placed.ok())
        return placed.failure();
    const BlockHeader header = header_of(segment, layout);
    if (const auto fit = check_header(header, layout); !fit.ok())
        return fit.failure();
    const auto text = segment.subspan(layout.text(), header.length);
    if (const auto lines = check_text(text, header.lines, layout.text()); !lines.ok())
        return lines.failure();
    if (const auto table = check_line_table(segment, header, layout.text()); !table.ok())
        return table.failure();
    PackedDocument document;
    document.text.assign(text.begin(), text.end());
    const auto title = segment.begin() + layout.title_line + 1;
    document.title.assign(title, title + title_text_length);
    document.line_count = header.lines;
    document.block_end = header.table + 2 * header.lines;
    document.block_room = block_limit - layout.block;
    return document;
}

} // namespace selfdoc

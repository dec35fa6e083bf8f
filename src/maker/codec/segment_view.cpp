#include "maker/codec/segment_view.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>

#include "maker/base/little_endian.h"
#include "maker/codec/line_ends.h"
#include "rules/end_of_file_line.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

namespace {

std::string address_name(std::size_t address)
{
    char name[24];
    std::snprintf(name, sizeof name, "0x%04zX", address);
    return name;
}

Error damaged(const std::string& what)
{
    return Error::because("the document block is damaged: " + what);
}

constexpr std::span<const std::uint8_t> end_of_file_line{end_of_file_line_bytes};

} // namespace

Result<SegmentView> SegmentView::read(std::span<const std::uint8_t> segment, SegmentLayout layout,
                                      const BlockFormat& format)
{
    SegmentView view(segment, layout, format);
    if (const auto placed = view.check_layout(); !placed.ok())
        return placed.failure();
    if (const auto header = view.check_header(); !header.ok())
        return header.failure();
    if (const auto lines = view.check_text(); !lines.ok())
        return lines.failure();
    if (const auto table = view.check_line_table(); !table.ok())
        return table.failure();
    return view;
}

std::span<const std::uint8_t> SegmentView::title() const
{
    return m_segment.subspan(m_layout.title_line + 1, title_text_length);
}

std::span<const std::uint8_t> SegmentView::text() const
{
    return m_segment.subspan(m_text, m_length);
}

std::size_t SegmentView::line_start(std::size_t index) const
{
    assert(index < m_line_count);
    return static_cast<std::size_t>(
        read_le(m_segment, m_table + index * m_format.word_bytes, m_format.word_bytes));
}

std::size_t SegmentView::block_end() const
{
    return m_table + m_line_count * m_format.word_bytes;
}

std::span<const std::uint8_t> SegmentView::block() const
{
    return m_segment.subspan(m_layout.block, block_end() - m_layout.block);
}

std::size_t SegmentView::header_word(HeaderWord word) const
{
    return static_cast<std::size_t>(
        read_le(m_segment, m_layout.block + m_format.offset_of(word), m_format.word_bytes));
}

Result<Done> SegmentView::check_layout() const
{
    const std::size_t limit = m_format.limit(m_segment.size());
    if (std::size_t{m_layout.block} + m_format.header_length() > limit)
        return damaged("it begins at " + address_name(m_layout.block) + ", with no room below " +
                       address_name(limit));
    if (std::size_t{m_layout.title_line} + title_line_length > m_layout.block)
        return damaged("the title row at " + address_name(m_layout.title_line) + " runs into it");
    return Done{};
}

Result<Done> SegmentView::check_header()
{
    if (header_word(HeaderWord::top_line) != 0 || header_word(HeaderWord::column_offset) != 0 ||
        header_word(HeaderWord::draw_row) != 0)
        return damaged("its view words are not 0");
    m_length = header_word(HeaderWord::document_length);
    m_line_count = header_word(HeaderWord::line_count);
    m_table = header_word(HeaderWord::line_table_address);
    if (m_line_count < 1 || m_line_count > m_format.most_lines)
        return damaged("its line count is " + std::to_string(m_line_count));
    if (m_length < end_of_file_line.size() || m_length > m_format.most_length)
        return damaged("its text of " + std::to_string(m_length) + " bytes cannot hold the end-of-file line");
    if (m_table != m_text + m_length)
        return damaged("its line table is at " + address_name(m_table) + ", not right behind its " +
                       std::to_string(m_length) + " bytes of text (" + address_name(m_text + m_length) + ")");
    const std::size_t limit = m_format.limit(m_segment.size());
    if (block_end() > limit)
        return damaged("it ends at " + address_name(block_end()) + ", past " + address_name(limit) +
                       " where the stack reserve begins");
    return Done{};
}

// Every line ends with CR LF, CR and LF stand nowhere else, and the last
// line is the end-of-file line.
Result<Done> SegmentView::check_text() const
{
    const auto lines = text();
    if (!std::equal(end_of_file_line.begin(), end_of_file_line.end(), lines.end() - end_of_file_line.size()))
        return damaged("its text does not end with the end-of-file line");
    if (const auto stray = stray_line_end(lines))
        return damaged("its text holds a CR or LF outside a CR LF pair at " + address_name(m_text + *stray));
    const auto pairs = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), byte_lf));
    if (pairs != m_line_count)
        return damaged("its text holds " + std::to_string(pairs) + " lines, but its line count is " +
                       std::to_string(m_line_count));
    return Done{};
}

Result<Done> SegmentView::check_line_table() const
{
    const auto lines = text();
    std::size_t line = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0 && lines[i - 1] != byte_lf)
            continue;
        const std::size_t entry = line_start(line);
        const std::size_t expected = m_text + i;
        if (entry != expected)
            return damaged("line " + std::to_string(line + 1) + " of its line table starts at " +
                           address_name(entry) + ", not at " + address_name(expected) +
                           (line == 0 ? ", the text's first byte" : ", right after the CR LF before it"));
        ++line;
    }
    return Done{};
}

} // namespace selfdoc

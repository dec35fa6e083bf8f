// The document block in the segment: the view state words, the descriptive
// words, the text and the line table, read and written in place.
#pragma once

#include <stdint.h>

#include "state/segment.h"

namespace selfdoc {

template <typename Words> class BasicDocumentBlock {
public:
    using Address = typename Words::Address;
    using Word = typename Words::Word;
    using Line = typename Words::Line;

    explicit BasicDocumentBlock(BasicSegment<Words>& segment) : m_segment(segment) {}

    // Offsets of the header words inside the block.
    static constexpr Address top_line_offset = 0;
    static constexpr Address column_offset_offset = Words::word_size;
    static constexpr Address draw_row_offset = 2 * Words::word_size;
    static constexpr Address document_length_offset = 3 * Words::word_size;
    static constexpr Address line_count_offset = 4 * Words::word_size;
    static constexpr Address line_table_address_offset = 5 * Words::word_size;

    [[nodiscard]] Line top_line() const { return signed_word(top_line_offset); }
    void set_top_line(Line value) { set_signed_word(top_line_offset, value); }
    [[nodiscard]] Line column_offset() const { return signed_word(column_offset_offset); }
    void set_column_offset(Line value) { set_signed_word(column_offset_offset, value); }
    [[nodiscard]] Word draw_row() const { return header_word(draw_row_offset); }
    void set_draw_row(Word value) { set_header_word(draw_row_offset, value); }

    [[nodiscard]] Word document_length() const { return header_word(document_length_offset); }
    [[nodiscard]] Line line_count() const { return signed_word(line_count_offset); }
    [[nodiscard]] Address line_table_address() const { return header_word(line_table_address_offset); }

    // Address of the first byte of line index.
    [[nodiscard]] Address line_start(Line index) const
    {
        return m_segment.word(
            static_cast<Address>(line_table_address() + static_cast<Line>(Words::word_size) * index));
    }

    [[nodiscard]] uint8_t byte(Address address) const { return m_segment.byte(address); }
    [[nodiscard]] BasicSegment<Words>& segment() { return m_segment; }
    [[nodiscard]] const BasicSegment<Words>& segment() const { return m_segment; }

private:
    [[nodiscard]] Word header_word(Address offset) const
    {
        return m_segment.word(static_cast<Address>(m_segment.layout().block + offset));
    }
    [[nodiscard]] Line signed_word(Address offset) const { return static_cast<Line>(header_word(offset)); }
    void set_header_word(Address offset, Word value)
    {
        m_segment.set_word(static_cast<Address>(m_segment.layout().block + offset), value);
    }
    void set_signed_word(Address offset, Line value) { set_header_word(offset, static_cast<Word>(value)); }

    BasicSegment<Words>& m_segment;
};

using DocumentBlock = BasicDocumentBlock<ClassicWords>;
using LargeDocumentBlock = BasicDocumentBlock<LargeWords>;

} // namespace selfdoc

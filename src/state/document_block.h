// The document block in the segment: the view state words, the descriptive
// words, the text and the line table, read and written in place.
#pragma once

#include <stdint.h>

#include "state/segment.h"

namespace selfdoc {

class DocumentBlock {
public:
    explicit DocumentBlock(Segment& segment) : m_segment(segment) {}

    // Offsets of the header words inside the block.
    static constexpr Address top_line_offset = 0;
    static constexpr Address column_offset_offset = 2;
    static constexpr Address draw_row_offset = 4;
    static constexpr Address document_length_offset = 6;
    static constexpr Address line_count_offset = 8;
    static constexpr Address line_table_address_offset = 10;

    [[nodiscard]] int16_t top_line() const { return signed_word(top_line_offset); }
    void set_top_line(int16_t value) { set_signed_word(top_line_offset, value); }
    [[nodiscard]] int16_t column_offset() const { return signed_word(column_offset_offset); }
    void set_column_offset(int16_t value) { set_signed_word(column_offset_offset, value); }
    [[nodiscard]] uint16_t draw_row() const { return header_word(draw_row_offset); }
    void set_draw_row(uint16_t value) { set_header_word(draw_row_offset, value); }

    [[nodiscard]] uint16_t document_length() const { return header_word(document_length_offset); }
    [[nodiscard]] int16_t line_count() const { return signed_word(line_count_offset); }
    [[nodiscard]] Address line_table_address() const { return header_word(line_table_address_offset); }

    // Address of the first byte of line index.
    [[nodiscard]] Address line_start(int16_t index) const
    {
        return m_segment.word(static_cast<Address>(line_table_address() + 2 * index));
    }

    [[nodiscard]] uint8_t byte(Address address) const { return m_segment.byte(address); }
    [[nodiscard]] Segment& segment() { return m_segment; }
    [[nodiscard]] const Segment& segment() const { return m_segment; }

private:
    [[nodiscard]] uint16_t header_word(Address offset) const
    {
        return m_segment.word(static_cast<Address>(m_segment.layout().block + offset));
    }
    [[nodiscard]] int16_t signed_word(Address offset) const
    {
        return static_cast<int16_t>(header_word(offset));
    }
    void set_header_word(Address offset, uint16_t value)
    {
        m_segment.set_word(static_cast<Address>(m_segment.layout().block + offset), value);
    }
    void set_signed_word(Address offset, int16_t value)
    {
        set_header_word(offset, static_cast<uint16_t>(value));
    }

    Segment& m_segment;
};

} // namespace selfdoc

// The viewer's one 64 KiB segment and the fixed places in it. Every address
// is a 16-bit offset; words are little-endian. An address can never leave
// the segment: a word at 0xFFFF takes its high byte from 0x0000, as the
// real-mode machine does.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace selfdoc {

using Address = uint16_t;

inline constexpr size_t segment_size = 0x10000;

// Where the program image begins; below it lie the 256 bytes of the DOS
// program prefix (in a DOS program's data segment, bytes nothing uses).
inline constexpr Address image_address = 0x0100;
// The signature that marks a segment image as selfdoc's, where a DOS
// program has its data: the host viewer has none in the segment.
inline constexpr Address signature_address = 0x0100;
inline constexpr char segment_signature[] = "SELFDOC SEGMENT 1";
inline constexpr size_t signature_length = sizeof(segment_signature) - 1;
// The title row template, where the viewer's data keeps it behind a code
// of 2,429 bytes: a blank, 78 title places, and a place never shown.
inline constexpr Address title_line_address = 0x0A7D;
inline constexpr size_t title_line_length = 80;
inline constexpr size_t title_text_length = 78;
// The document block, right behind the viewer's data: a header of six
// words (three of view state, three that describe the text), then the text.
inline constexpr Address block_address = 0x0CE9;
inline constexpr Address block_header_length = 12;
inline constexpr Address text_address = block_address + block_header_length;
// Bytes kept free at the top of the segment for the stack of a DOS build:
// 4 KiB, many times what the deepest call of the viewer needs.
inline constexpr size_t stack_reserve = 0x1000;
// The first address the block may not reach.
inline constexpr size_t block_limit = segment_size - stack_reserve;

// Where a segment holds the title row template and the document block.
// The host viewer's segment has them at the fixed places above; a program
// image whose code is larger places them behind its code and data.
struct SegmentLayout {
    Address title_line = title_line_address;
    Address block = block_address;

    // The text begins right behind the block's header.
    [[nodiscard]] constexpr Address text() const { return static_cast<Address>(block + block_header_length); }
};

class Segment {
public:
    explicit Segment(uint8_t* bytes, SegmentLayout layout = {}) : m_bytes(bytes), m_layout(layout) {}

    [[nodiscard]] const SegmentLayout& layout() const { return m_layout; }

    [[nodiscard]] uint8_t byte(Address address) const { return m_bytes[address]; }
    void set_byte(Address address, uint8_t value) { m_bytes[address] = value; }

    [[nodiscard]] uint16_t word(Address address) const
    {
        const auto high = static_cast<Address>(address + 1);
        return static_cast<uint16_t>(m_bytes[address] | (m_bytes[high] << 8));
    }

    void set_word(Address address, uint16_t value)
    {
        m_bytes[address] = static_cast<uint8_t>(value & 0xFF);
        m_bytes[static_cast<Address>(address + 1)] = static_cast<uint8_t>(value >> 8);
    }

    [[nodiscard]] const uint8_t* data() const { return m_bytes; }

private:
    uint8_t* m_bytes;
    SegmentLayout m_layout;
};

} // namespace selfdoc

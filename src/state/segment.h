// The viewer's segment and the fixed places in it. In the classic layout it
// is one 64 KiB segment, every address a 16-bit offset; in the large layout
// it is as large as its document needs, of 32-bit addresses. Words are
// little-endian. An address can never leave the segment: in the classic
// layout a word at 0xFFFF takes its high byte from 0x0000, as the real-mode
// machine does, and the large layout takes every address modulo its size.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "state/layout_words.h"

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
// The large layout's signature, of the same length, and behind it the
// segment's size: a 32-bit word, a power of two of at least 64 KiB.
inline constexpr char large_segment_signature[] = "SELFDOC SEGMENT L";
static_assert(sizeof large_segment_signature == sizeof segment_signature);
inline constexpr Address segment_size_address = 0x0114;
// The title row template, where the viewer's data keeps it behind a code
// of 2,429 bytes: a blank, 78 title places, and a place never shown.
inline constexpr Address title_line_address = 0x0A7D;
inline constexpr size_t title_line_length = 80;
inline constexpr size_t title_text_length = 78;
// The document block, right behind the viewer's data: a header of six
// words (three of view state, three that describe the text), then the text.
inline constexpr Address block_address = 0x0CE9;
inline constexpr size_t block_header_words = 6;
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

    // The text begins right behind the block's header of six words.
    template <typename Words = ClassicWords> [[nodiscard]] constexpr typename Words::Address text() const
    {
        return static_cast<typename Words::Address>(block + block_header_words * Words::word_size);
    }
};

// What a segment of fixed size keeps of its size: nothing.
template <bool Sized> struct SegmentBound {
    static constexpr uint32_t place(uint32_t address) { return address; }
};
template <> struct SegmentBound<true> {
    uint32_t mask = 0;
    [[nodiscard]] uint32_t place(uint32_t address) const { return address & mask; }
};

template <typename Words> class BasicSegment {
public:
    using Address = typename Words::Address;
    using Word = typename Words::Word;

    // A classic segment: segment_size bytes.
    explicit BasicSegment(uint8_t* bytes, SegmentLayout layout = {}) requires(!Words::sized_segment)
        : m_bytes(bytes), m_layout(layout)
    {
    }
    // A large segment of size bytes, a power of two.
    BasicSegment(uint8_t* bytes, size_t size, SegmentLayout layout = {}) requires(Words::sized_segment)
        : m_bytes(bytes), m_layout(layout), m_bound{static_cast<uint32_t>(size - 1)}
    {
    }

    [[nodiscard]] const SegmentLayout& layout() const { return m_layout; }
    [[nodiscard]] size_t size() const
    {
        if constexpr (Words::sized_segment)
            return size_t{m_bound.mask} + 1;
        else
            return segment_size;
    }

    [[nodiscard]] uint8_t byte(Address address) const { return m_bytes[m_bound.place(address)]; }
    void set_byte(Address address, uint8_t value) { m_bytes[m_bound.place(address)] = value; }

    [[nodiscard]] Word word(Address address) const
    {
        if constexpr (Words::word_size == 2) {
            const auto high = static_cast<Address>(address + 1);
            return static_cast<Word>(m_bytes[address] | (m_bytes[high] << 8));
        } else {
            Word value = 0;
            for (size_t k = Words::word_size; k-- > 0;)
                value = static_cast<Word>(value << 8 | byte(static_cast<Address>(address + k)));
            return value;
        }
    }

    void set_word(Address address, Word value)
    {
        if constexpr (Words::word_size == 2) {
            m_bytes[address] = static_cast<uint8_t>(value & 0xFF);
            m_bytes[static_cast<Address>(address + 1)] = static_cast<uint8_t>(value >> 8);
        } else {
            for (size_t k = 0; k < Words::word_size; ++k)
                set_byte(static_cast<Address>(address + k), static_cast<uint8_t>(value >> (8 * k)));
        }
    }

    [[nodiscard]] const uint8_t* data() const { return m_bytes; }

private:
    uint8_t* m_bytes;
    SegmentLayout m_layout;
    [[no_unique_address]] SegmentBound<Words::sized_segment> m_bound{};
};

using Segment = BasicSegment<ClassicWords>;
using LargeSegment = BasicSegment<LargeWords>;

} // namespace selfdoc

// Terminal input to PC keys: the bytes a terminal sends (xterm, the Linux
// console, rxvt, the kitty keyboard protocol) decoded into the (scan code,
// character) pairs of the PC keyboard service. Pure: bytes and the time
// they came in, keys out, in buffers of a fixed size.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "rules/fixed_array.h"
#include "rules/scan_codes.h"

namespace selfdoc {

// A run of bytes, viewed.
struct ByteSpan {
    const uint8_t* data = nullptr;
    size_t size = 0;

    [[nodiscard]] uint8_t operator[](size_t index) const { return data[index]; }
    [[nodiscard]] ByteSpan from(size_t start) const { return {data + start, size - start}; }
};

class KeyDecoder {
public:
    // How long a lone Esc byte waits for the rest of a sequence.
    static constexpr int64_t escape_wait_ms = 40;
    // Longer control sequences are garbage, not keys: they are dropped.
    static constexpr size_t max_sequence = 64;
    // The most bytes ever held for a key not complete yet: the longest
    // sequence with an Alt prefix (Esc) before it.
    static constexpr size_t max_pending = max_sequence + 1;
    // Keys decoded and not yet taken. Every byte makes one key at most, so
    // a read of room_for_bytes() bytes always fits.
    static constexpr size_t key_capacity = 4096 + 2 * max_pending;

    // Takes bytes read at now_ms and decodes every complete key in them.
    // Bytes beyond room_for_bytes() are dropped.
    void feed(const uint8_t* bytes, size_t count, int64_t now_ms);
    // Ends a sequence left incomplete for longer than the Esc wait: a lone
    // Esc becomes the Esc key.
    void poll(int64_t now_ms);
    // When poll has something to end; -1 when nothing waits.
    [[nodiscard]] int64_t deadline() const;

    [[nodiscard]] bool key_pending() const { return m_key_count > 0; }
    // How many bytes a read may bring so that all their keys fit.
    [[nodiscard]] size_t room_for_bytes() const;
    // How many bytes wait for the rest of their key; never above max_pending.
    [[nodiscard]] size_t pending_bytes() const { return m_pending_length; }
    // The oldest decoded key; call only when one is pending.
    Key take_key();

    // The terminal's answers to the startup queries.
    [[nodiscard]] bool kitty_answered() const { return m_kitty_answered; }
    [[nodiscard]] bool attributes_answered() const { return m_attributes_answered; }
    // A cursor position report was asked for: its answer, which looks like
    // a function key with modifiers, is taken as the answer until it or
    // the answer to the device attributes (asked after it) comes.
    void expect_position_report() { m_position_awaited = true; }
    // The column (counted from 1) the report gave; 0 while none came.
    [[nodiscard]] int reported_column() const { return m_reported_column; }

private:
    void decode(bool flush);
    // Decodes one sequence from the front of bytes; the number of bytes it
    // took, or 0 when it is not complete yet. flush: no more bytes will
    // complete it. alt: an Esc byte came before it.
    size_t decode_one(ByteSpan bytes, bool flush, bool alt);
    size_t decode_escape(ByteSpan bytes, bool flush, bool alt);
    size_t decode_csi(ByteSpan bytes, bool alt);
    size_t decode_ss3(ByteSpan bytes, bool alt);
    size_t decode_character(ByteSpan bytes, bool flush);
    void push(Key key);

    // Bytes in decoding: what waits, and room for what comes in behind it.
    static constexpr size_t work_capacity = 4 * max_pending;

    FixedArray<uint8_t, work_capacity> m_pending{};
    size_t m_pending_length = 0;
    int64_t m_pending_since = 0;
    FixedArray<Key, key_capacity> m_keys{};
    size_t m_key_first = 0;
    size_t m_key_count = 0;
    bool m_kitty_answered = false;
    bool m_attributes_answered = false;
    bool m_position_awaited = false;
    int m_reported_column = 0;
};

} // namespace selfdoc

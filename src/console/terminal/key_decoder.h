// Terminal input to PC keys: the bytes a terminal sends (xterm, the Linux
// console, rxvt, the kitty keyboard protocol) decoded into the (scan code,
// character) pairs of the PC keyboard service. Pure: bytes and the time
// they came in, keys out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "rules/scan_codes.h"

namespace selfdoc {

class KeyDecoder {
public:
    // How long a lone Esc byte waits for the rest of a sequence.
    static constexpr std::int64_t escape_wait_ms = 40;
    // Longer control sequences are garbage, not keys: they are dropped.
    static constexpr std::size_t max_sequence = 64;
    // The most bytes ever held for a key not complete yet: the longest
    // sequence with an Alt prefix (Esc) before it.
    static constexpr std::size_t max_pending = max_sequence + 1;

    // Takes bytes read at now_ms and decodes every complete key in them.
    void feed(std::string_view bytes, std::int64_t now_ms);
    // Ends a sequence left incomplete for longer than the Esc wait: a lone
    // Esc becomes the Esc key.
    void poll(std::int64_t now_ms);
    // When poll has something to end, if ever.
    [[nodiscard]] std::optional<std::int64_t> deadline() const;

    [[nodiscard]] bool key_pending() const { return !m_keys.empty(); }
    // How many bytes wait for the rest of their key; never above max_pending.
    [[nodiscard]] std::size_t pending_bytes() const { return m_pending.size(); }
    // The oldest decoded key; call only when one is pending.
    Key take_key();

    // The terminal's answers to the startup queries.
    [[nodiscard]] bool kitty_answered() const { return m_kitty_answered; }
    [[nodiscard]] bool attributes_answered() const { return m_attributes_answered; }

private:
    void decode(bool flush);
    // Decodes one sequence from the front of bytes; the number of bytes it
    // took, or 0 when it is not complete yet. flush: no more bytes will
    // complete it.
    // alt: an Esc byte came before it.
    std::size_t decode_one(std::string_view bytes, bool flush, bool alt);
    std::size_t decode_escape(std::string_view bytes, bool flush, bool alt);
    std::size_t decode_csi(std::string_view bytes, bool alt);
    std::size_t decode_ss3(std::string_view bytes, bool alt);
    std::size_t decode_character(std::string_view bytes, bool flush);
    void push(Key key);

    std::string m_pending;
    std::int64_t m_pending_since = 0;
    std::deque<Key> m_keys;
    bool m_kitty_answered = false;
    bool m_attributes_answered = false;
};

} // namespace selfdoc

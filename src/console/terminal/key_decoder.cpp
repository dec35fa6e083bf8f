#include "console/terminal/key_decoder.h"

#include "console/terminal/escape_keys.h"
#include "rules/code_page_437.h"
#include "rules/pc_keyboard.h"
#include "rules/utf8.h"

namespace selfdoc {
namespace {

constexpr uint8_t escape = 0x1B;

bool is_parameter_byte(uint8_t byte)
{
    return byte >= 0x30 && byte <= 0x3F;
}

bool is_final_byte(uint8_t byte)
{
    // '$' is an intermediate byte elsewhere, but rxvt ends Shift+keys with it.
    return (byte >= 0x40 && byte <= 0x7E) || byte == '$';
}

// Splits the parameter bytes of a control sequence (after any marker).
ControlSequence parse_parameters(ByteSpan text, char marker, char final)
{
    ControlSequence sequence;
    sequence.marker = marker;
    sequence.final = final;
    for (auto& parameter : sequence.values) {
        for (int& part : parameter)
            part = -1;
    }
    if (text.size == 0)
        return sequence;
    int index = 0;
    int part = 0;
    sequence.count = 1;
    for (size_t at = 0; at < text.size; ++at) {
        const auto byte = static_cast<char>(text[at]);
        if (byte == ';' || byte == ':') {
            if (byte == ';') {
                ++index;
                part = 0;
                sequence.count = index + 1;
            } else {
                ++part;
            }
            continue;
        }
        if (byte < '0' || byte > '9' || index >= ControlSequence::max_parameters ||
            part >= ControlSequence::max_parts)
            continue;
        int& value = sequence.values[index][part];
        value = (value < 0 ? 0 : value) * 10 + (byte - '0');
        value = value > 0xFFFFFF ? 0xFFFFFF : value;
    }
    return sequence;
}

Key key_of(KeyPress press, bool alt)
{
    press.modifiers.alt = press.modifiers.alt || alt;
    return bios_key(press);
}

} // namespace

void KeyDecoder::feed(const uint8_t* bytes, size_t count, int64_t now_ms)
{
    if (count == 0)
        return;
    if (count > room_for_bytes())
        count = room_for_bytes();
    m_pending_since = now_ms;
    // In pieces that fit behind what waits; each decode leaves at most
    // max_pending bytes waiting.
    while (count > 0) {
        size_t piece = work_capacity - m_pending_length;
        piece = piece < count ? piece : count;
        for (size_t index = 0; index < piece; ++index)
            m_pending[m_pending_length + index] = bytes[index];
        m_pending_length += piece;
        bytes += piece;
        count -= piece;
        decode(false);
    }
}

void KeyDecoder::poll(int64_t now_ms)
{
    if (m_pending_length > 0 && now_ms - m_pending_since >= escape_wait_ms)
        decode(true);
}

int64_t KeyDecoder::deadline() const
{
    if (m_pending_length == 0)
        return -1;
    return m_pending_since + escape_wait_ms;
}

size_t KeyDecoder::room_for_bytes() const
{
    const size_t free_keys = key_capacity - m_key_count;
    return free_keys > max_pending ? free_keys - max_pending : 0;
}

Key KeyDecoder::take_key()
{
    const Key key = m_keys[m_key_first];
    m_key_first = (m_key_first + 1) % key_capacity;
    --m_key_count;
    return key;
}

void KeyDecoder::push(Key key)
{
    if ((key.scan == scan::none && key.character == 0) || m_key_count == key_capacity)
        return;
    m_keys[(m_key_first + m_key_count) % key_capacity] = key;
    ++m_key_count;
}

void KeyDecoder::decode(bool flush)
{
    size_t start = 0;
    while (start < m_pending_length) {
        const size_t used =
            decode_one(ByteSpan{m_pending.data() + start, m_pending_length - start}, flush, false);
        if (used == 0)
            break;
        start += used;
    }
    for (size_t index = start; index < m_pending_length; ++index)
        m_pending[index - start] = m_pending[index];
    m_pending_length -= start;
}

size_t KeyDecoder::decode_one(ByteSpan bytes, bool flush, bool alt)
{
    const uint8_t first = bytes[0];
    if (first == escape)
        return decode_escape(bytes, flush, alt);
    if (first >= 0x80)
        return decode_character(bytes, flush);
    push(key_of(press_for_byte(first), alt));
    return 1;
}

size_t KeyDecoder::decode_escape(ByteSpan bytes, bool flush, bool alt)
{
    if (bytes.size == 1) {
        if (!flush)
            return 0;
        push(key_of(press_of(PcKey::escape), alt));
        return 1;
    }
    const uint8_t second = bytes[1];
    if (second == '[' || second == 'O') {
        const size_t used = second == '[' ? decode_csi(bytes, alt) : decode_ss3(bytes, alt);
        if (used != 0 || !flush)
            return used;
        // Left unfinished: ESC [ alone is Alt+[, anything longer is Esc
        // followed by what was typed after it.
        if (bytes.size == 2) {
            push(key_of(press_for_character(static_cast<char>(second)), true));
            return 2;
        }
        push(key_of(press_of(PcKey::escape), alt));
        return 1;
    }
    if (second == escape && !alt) {
        // ESC ESC is Alt with a cursor or function key only when a sequence
        // follows; otherwise it is Esc twice, typed ahead.
        if (bytes.size == 2 && !flush)
            return 0;
        if (bytes.size == 2 || (bytes[2] != '[' && bytes[2] != 'O')) {
            push(key_of(press_of(PcKey::escape), false));
            return 1;
        }
    }
    if (alt) {
        // Two Alt prefixes: the first is a key of its own.
        push(key_of(press_of(PcKey::escape), true));
        return 1;
    }
    // ESC before a key is Alt held with it.
    const size_t used = decode_one(bytes.from(1), flush, true);
    return used == 0 ? 0 : used + 1;
}

size_t KeyDecoder::decode_csi(ByteSpan bytes, bool alt)
{
    // The Linux console's F1-F5: ESC [ [ letter.
    if (bytes.size >= 3 && bytes[2] == '[') {
        if (bytes.size < 4)
            return 0;
        push(key_of(press_for_linux_function(static_cast<char>(bytes[3])), alt));
        return 4;
    }
    size_t end = 2;
    while (end < bytes.size && end < max_sequence && is_parameter_byte(bytes[end]))
        ++end;
    while (end < bytes.size && end < max_sequence) {
        const uint8_t byte = bytes[end];
        if (is_final_byte(byte))
            break;
        if (byte < 0x20 || byte > 0x2F)
            return end; // broken off: drop what came so far
        ++end;
    }
    if (end >= max_sequence)
        return end;
    if (end == bytes.size)
        return 0;
    ByteSpan parameters{bytes.data + 2, end - 2};
    char marker = 0;
    if (parameters.size > 0 && parameters[0] >= '<' && parameters[0] <= '?') {
        marker = static_cast<char>(parameters[0]);
        parameters = parameters.from(1);
    }
    const ControlSequence sequence = parse_parameters(parameters, marker, static_cast<char>(bytes[end]));
    if (marker == '?' && sequence.final == 'u') {
        m_kitty_answered = true;
    } else if (marker == '?' && sequence.final == 'c') {
        m_attributes_answered = true;
        m_position_awaited = false;
    } else if (m_position_awaited && marker == 0 && sequence.final == 'R' && sequence.count == 2) {
        m_reported_column = sequence.value(1, 0, 0);
        m_position_awaited = false;
    } else {
        push(key_of(press_for_csi(sequence), alt));
    }
    return end + 1;
}

size_t KeyDecoder::decode_ss3(ByteSpan bytes, bool alt)
{
    size_t end = 2;
    int modifier = 1;
    while (end < bytes.size && end < max_sequence && bytes[end] >= '0' && bytes[end] <= '9') {
        modifier = bytes[end] - '0';
        ++end;
    }
    if (end >= max_sequence)
        return end; // garbage, not a key: dropped
    if (end == bytes.size)
        return 0;
    push(key_of(press_for_ss3(modifier, static_cast<char>(bytes[end])), alt));
    return end + 1;
}

size_t KeyDecoder::decode_character(ByteSpan bytes, bool flush)
{
    const Utf8Decoded decoded = decode_utf8(bytes.data, bytes.size);
    if (decoded.status == Utf8Status::incomplete)
        return flush ? decoded.length : 0;
    if (decoded.status == Utf8Status::invalid)
        return decoded.length;
    uint8_t character = 0;
    if (typed_byte(decoded.code_point, character))
        push(Key{scan::none, character});
    return decoded.length;
}

} // namespace selfdoc

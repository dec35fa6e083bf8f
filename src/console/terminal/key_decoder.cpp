#include "console/terminal/key_decoder.h"

#include "console/terminal/escape_keys.h"
#include "rules/code_page_437.h"
#include "rules/pc_keyboard.h"
#include "rules/utf8.h"

namespace selfdoc {
namespace {

constexpr char escape = 0x1B;

bool is_parameter_byte(unsigned char byte)
{
    return byte >= 0x30 && byte <= 0x3F;
}

bool is_final_byte(unsigned char byte)
{
    // '$' is an intermediate byte elsewhere, but rxvt ends Shift+keys with it.
    return (byte >= 0x40 && byte <= 0x7E) || byte == '$';
}

// Splits the parameter bytes of a control sequence (after any marker).
ControlSequence parse_parameters(std::string_view text, char marker, char final)
{
    ControlSequence sequence;
    sequence.marker = marker;
    sequence.final = final;
    for (auto& parameter : sequence.values) {
        for (int& part : parameter)
            part = -1;
    }
    if (text.empty())
        return sequence;
    int index = 0;
    int part = 0;
    sequence.count = 1;
    for (const char byte : text) {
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

void KeyDecoder::feed(std::string_view bytes, std::int64_t now_ms)
{
    if (bytes.empty())
        return;
    m_pending.append(bytes);
    m_pending_since = now_ms;
    decode(false);
}

void KeyDecoder::poll(std::int64_t now_ms)
{
    if (!m_pending.empty() && now_ms - m_pending_since >= escape_wait_ms)
        decode(true);
}

std::optional<std::int64_t> KeyDecoder::deadline() const
{
    if (m_pending.empty())
        return std::nullopt;
    return m_pending_since + escape_wait_ms;
}

Key KeyDecoder::take_key()
{
    const Key key = m_keys.front();
    m_keys.pop_front();
    return key;
}

void KeyDecoder::push(Key key)
{
    if (key.scan != scan::none || key.character != 0)
        m_keys.push_back(key);
}

void KeyDecoder::decode(bool flush)
{
    std::size_t start = 0;
    while (start < m_pending.size()) {
        const std::size_t used = decode_one(std::string_view(m_pending).substr(start), flush, false);
        if (used == 0)
            break;
        start += used;
    }
    m_pending.erase(0, start);
}

std::size_t KeyDecoder::decode_one(std::string_view bytes, bool flush, bool alt)
{
    const auto first = static_cast<unsigned char>(bytes.front());
    if (first == escape)
        return decode_escape(bytes, flush, alt);
    if (first >= 0x80)
        return decode_character(bytes, flush);
    push(key_of(press_for_byte(first), alt));
    return 1;
}

std::size_t KeyDecoder::decode_escape(std::string_view bytes, bool flush, bool alt)
{
    if (bytes.size() == 1) {
        if (!flush)
            return 0;
        push(key_of(press_of(PcKey::escape), alt));
        return 1;
    }
    const char second = bytes[1];
    if (second == '[' || second == 'O') {
        const std::size_t used = second == '[' ? decode_csi(bytes, alt) : decode_ss3(bytes, alt);
        if (used != 0 || !flush)
            return used;
        // Left unfinished: ESC [ alone is Alt+[, anything longer is Esc
        // followed by what was typed after it.
        if (bytes.size() == 2) {
            push(key_of(press_for_character(second), true));
            return 2;
        }
        push(key_of(press_of(PcKey::escape), alt));
        return 1;
    }
    if (second == escape && !alt) {
        // ESC ESC is Alt with a cursor or function key only when a sequence
        // follows; otherwise it is Esc twice, typed ahead.
        if (bytes.size() == 2 && !flush)
            return 0;
        if (bytes.size() == 2 || (bytes[2] != '[' && bytes[2] != 'O')) {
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
    const std::size_t used = decode_one(bytes.substr(1), flush, true);
    return used == 0 ? 0 : used + 1;
}

std::size_t KeyDecoder::decode_csi(std::string_view bytes, bool alt)
{
    // The Linux console's F1-F5: ESC [ [ letter.
    if (bytes.size() >= 3 && bytes[2] == '[') {
        if (bytes.size() < 4)
            return 0;
        push(key_of(press_for_linux_function(bytes[3]), alt));
        return 4;
    }
    std::size_t end = 2;
    while (end < bytes.size() && end < max_sequence &&
           is_parameter_byte(static_cast<unsigned char>(bytes[end])))
        ++end;
    while (end < bytes.size() && end < max_sequence) {
        const auto byte = static_cast<unsigned char>(bytes[end]);
        if (is_final_byte(byte))
            break;
        if (byte < 0x20 || byte > 0x2F)
            return end; // broken off: drop what came so far
        ++end;
    }
    if (end >= max_sequence)
        return end;
    if (end == bytes.size())
        return 0;
    std::string_view parameters = bytes.substr(2, end - 2);
    char marker = 0;
    if (!parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?') {
        marker = parameters.front();
        parameters.remove_prefix(1);
    }
    const ControlSequence sequence = parse_parameters(parameters, marker, bytes[end]);
    if (marker == '?' && sequence.final == 'u')
        m_kitty_answered = true;
    else if (marker == '?' && sequence.final == 'c')
        m_attributes_answered = true;
    else
        push(key_of(press_for_csi(sequence), alt));
    return end + 1;
}

std::size_t KeyDecoder::decode_ss3(std::string_view bytes, bool alt)
{
    std::size_t end = 2;
    int modifier = 1;
    while (end < bytes.size() && end < max_sequence && bytes[end] >= '0' && bytes[end] <= '9') {
        modifier = bytes[end] - '0';
        ++end;
    }
    if (end >= max_sequence)
        return end; // garbage, not a key: dropped
    if (end == bytes.size())
        return 0;
    push(key_of(press_for_ss3(modifier, bytes[end]), alt));
    return end + 1;
}

std::size_t KeyDecoder::decode_character(std::string_view bytes, bool flush)
{
    const Utf8Decoded decoded =
        decode_utf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (decoded.status == Utf8Status::incomplete)
        return flush ? decoded.length : 0;
    if (decoded.status == Utf8Status::invalid)
        return decoded.length;
    std::uint8_t character = 0;
    if (typed_byte(decoded.code_point, character))
        push(Key{scan::none, character});
    return decoded.length;
}

} // namespace selfdoc

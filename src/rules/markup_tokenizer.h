// The document markup, read one token at a time from the bytes at a
// position: colour codes (~ and two hex digits), escaped tildes (~~) and
// jump marks (~# and the mark's character).
//
// The viewer reads the markup two ways on purpose. The draw reading is the
// renderer's: it ends a line at CR or LF and takes any byte after ~# as the
// mark's character, a CR or a tilde too. The find reading is the jump-mark
// scan's: it ends a line at a CR only, wherever it stands, and reads the
// byte after ~# again as text, so that ~#~#5 is a mark for 5 whose tilde is
// the second one. Drawing, the check for invisible colours and the check
// for unreachable text use the draw reading; the F-keys, the check for
// marks no key reaches and the list of marks use the find reading.
#pragma once

#include <stdint.h>

namespace selfdoc {

inline constexpr uint8_t byte_nul = 0x00;
inline constexpr uint8_t byte_lf = 0x0A;
inline constexpr uint8_t byte_cr = 0x0D;
inline constexpr uint8_t byte_end_of_file = 0x1A;
inline constexpr uint8_t byte_space = 0x20;
inline constexpr uint8_t byte_number_sign = 0x23;
inline constexpr uint8_t byte_tilde = 0x7E;

// 0-9, A-F and a-f; no byte from 0x80 up.
[[nodiscard]] constexpr bool is_hex_digit(uint8_t byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') || (byte >= 'a' && byte <= 'f');
}

// 0-15 for a hex digit.
[[nodiscard]] constexpr uint8_t hex_value(uint8_t digit)
{
    if (digit <= '9')
        return static_cast<uint8_t>(digit - '0');
    return static_cast<uint8_t>((digit | 0x20) - 'a' + 10);
}

enum class MarkupKind : uint8_t {
    glyph,        // draw: one glyph, value; a lone tilde and ~~ show a tilde
    colour_code,  // draw: ~ and two hex digits; value is the attribute
    hidden_tilde, // draw: ~ before a hex digit that starts no colour code; the digit shows next
    jump_mark,    // both: value is the mark's character, the tilde at the token's start
    text,         // find: bytes that hold no mark (a byte, ~~, a tilde and the byte after it)
    cut_mark,     // find: ~# right before the CR: no mark, and the line ends
    line_end,     // draw: CR or LF; find: a CR
};

struct MarkupToken {
    MarkupKind kind = MarkupKind::line_end;
    uint8_t length = 0; // bytes to step over; 0 at a line end
    uint8_t value = 0;
};

// The draw reading of the token that starts with first, the two bytes after
// it being second and third (looked at only where the markup needs them).
[[nodiscard]] constexpr MarkupToken draw_token(uint8_t first, uint8_t second, uint8_t third)
{
    if (first == byte_cr || first == byte_lf)
        return {MarkupKind::line_end, 0, 0};
    if (first != byte_tilde)
        return {MarkupKind::glyph, 1, first};
    if (second == byte_tilde)
        return {MarkupKind::glyph, 2, byte_tilde};
    if (second == byte_number_sign)
        return {MarkupKind::jump_mark, 3, third};
    if (is_hex_digit(second)) {
        if (!is_hex_digit(third))
            return {MarkupKind::hidden_tilde, 1, 0};
        return {MarkupKind::colour_code, 3, static_cast<uint8_t>(hex_value(second) * 16 + hex_value(third))};
    }
    return {MarkupKind::glyph, 1, byte_tilde};
}

// The find reading of the same bytes. A mark's token steps over the tilde
// and the number sign only: its character is read again as text.
[[nodiscard]] constexpr MarkupToken find_token(uint8_t first, uint8_t second, uint8_t third)
{
    if (first == byte_cr)
        return {MarkupKind::line_end, 0, 0};
    if (first != byte_tilde)
        return {MarkupKind::text, 1, first};
    if (second == byte_cr)
        return {MarkupKind::line_end, 0, 0};
    if (second == byte_number_sign) {
        if (third == byte_cr)
            return {MarkupKind::cut_mark, 0, 0};
        return {MarkupKind::jump_mark, 2, third};
    }
    return {MarkupKind::text, 2, second};
}

} // namespace selfdoc

#include "maker/encoding.h"

#include <algorithm>
#include <cstdio>

#include "rules/code_page_437.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

struct Decoded {
    char32_t code_point = 0;
    std::size_t length = 0; // 0: not valid UTF-8 here
};

Decoded decode_one(std::span<const std::uint8_t> bytes)
{
    const Utf8Decoded decoded = decode_utf8(bytes.data(), bytes.size());
    if (decoded.status != Utf8Status::ok)
        return {};
    return {decoded.code_point, decoded.length};
}

bool valid_utf8_with_non_ascii(std::span<const std::uint8_t> input)
{
    bool non_ascii = false;
    for (std::size_t i = 0; i < input.size();) {
        const Decoded decoded = decode_one(input.subspan(i));
        if (decoded.length == 0)
            return false;
        non_ascii = non_ascii || decoded.code_point >= 0x80;
        i += decoded.length;
    }
    return non_ascii;
}

void append_utf8(std::string& out, char32_t value)
{
    std::uint8_t bytes[utf8_longest];
    const std::size_t length = encode_utf8(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), length);
}

} // namespace

std::optional<Encoding> parse_encoding(std::string_view name)
{
    if (name == "auto")
        return Encoding::automatic;
    if (name == "utf8" || name == "utf-8" || name == "UTF-8")
        return Encoding::utf8;
    if (name == "cp437" || name == "437")
        return Encoding::cp437;
    return std::nullopt;
}

std::string describe_code_point(char32_t code_point)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
    std::string text = name;
    if (code_point >= 0x20 && code_point != 0x7F && !(code_point >= 0x80 && code_point < 0xA0)) {
        text += " (";
        append_utf8(text, code_point);
        text += ")";
    }
    return text;
}

Transcoded to_cp437(std::span<const std::uint8_t> input, Encoding encoding)
{
    Transcoded result;
    const bool utf8 =
        encoding == Encoding::utf8 || (encoding == Encoding::automatic && valid_utf8_with_non_ascii(input));
    result.was_utf8 = utf8;
    if (!utf8) {
        result.bytes.assign(input.begin(), input.end());
        result.ok = true;
        return result;
    }
    result.bytes.reserve(input.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < input.size();) {
        const Decoded decoded = decode_one(input.subspan(i));
        if (decoded.length == 0) {
            result.line = line, result.column = column;
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", input[i]);
            result.reason = std::string("the byte ") + byte + " is not valid UTF-8";
            return result;
        }
        const char32_t c = decoded.code_point;
        std::optional<std::uint8_t> byte;
        // Line ends, NUL, Ctrl+Z and the other control characters stand
        // for themselves; every other character for the byte of its glyph.
        if (c < 0x20 || c == 0x7F)
            byte = static_cast<std::uint8_t>(c);
        else if (std::uint8_t glyph = 0; glyph_byte(c, glyph))
            byte = glyph;
        if (!byte) {
            result.line = line, result.column = column;
            result.reason = describe_code_point(c) + " has no code page 437 glyph";
            return result;
        }
        result.bytes.push_back(*byte);
        i += decoded.length;
        if (c == 0x0A) {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    result.ok = true;
    return result;
}

std::string cp437_to_utf8(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        if (byte == 0x0A || byte == 0x0D)
            out.push_back(static_cast<char>(byte));
        else
            append_utf8(out, code_page_437[byte]);
    }
    return out;
}

} // namespace selfdoc

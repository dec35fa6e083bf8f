#include "maker/pipeline/encoding.h"

#include <algorithm>
#include <cstdio>

#include "rules/code_page_437.h"
#include "rules/markup_tokenizer.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

constexpr std::uint8_t byte_order_mark[] = {0xEF, 0xBB, 0xBF};

// Where a reading of the input stands, counted from 1 in lines and in
// characters of the line.
struct Place {
    std::size_t line = 1;
    std::size_t column = 1;

    void pass(char32_t character)
    {
        if (character == byte_lf) {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
};

std::string byte_name(std::uint8_t byte)
{
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", byte);
    return name;
}

void append_utf8(std::string& out, char32_t value)
{
    std::uint8_t bytes[utf8_longest];
    const std::size_t length = encode_utf8(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), length);
}

std::span<const std::uint8_t> without_byte_order_mark(std::span<const std::uint8_t> input)
{
    if (input.size() >= std::size(byte_order_mark) &&
        std::equal(std::begin(byte_order_mark), std::end(byte_order_mark), input.begin()))
        return input.subspan(std::size(byte_order_mark));
    return input;
}

// What a reading as UTF-8 meets: characters beyond ASCII, and the first
// byte that is no UTF-8 and where it stands.
struct Utf8Survey {
    bool non_ascii = false;
    bool invalid = false;
    Place first_invalid;
    std::uint8_t invalid_byte = 0;
};

Utf8Survey survey_utf8(std::span<const std::uint8_t> input)
{
    Utf8Survey survey;
    Place place;
    for (std::size_t i = 0; i < input.size();) {
        const Utf8Decoded decoded = decode_utf8(input.data() + i, input.size() - i);
        if (decoded.status != Utf8Status::ok) {
            if (!survey.invalid) {
                survey.invalid = true;
                survey.first_invalid = place;
                survey.invalid_byte = input[i];
            }
            place.pass(U'?');
            ++i;
            continue;
        }
        survey.non_ascii = survey.non_ascii || decoded.code_point >= 0x80;
        place.pass(decoded.code_point);
        i += decoded.length;
    }
    return survey;
}

// The code page 437 byte of a character of UTF-8 text: control characters
// stand for themselves, everything else for the byte of its glyph.
Result<std::uint8_t> cp437_byte(char32_t c, LineEndGlyphs line_end_glyphs)
{
    if (c < 0x20 || c == 0x7F)
        return static_cast<std::uint8_t>(c);
    std::uint8_t byte = 0;
    if (!glyph_byte(c, byte))
        return Error::because(describe_code_point(c) + " has no code page 437 glyph");
    if ((byte == byte_lf || byte == byte_cr) && line_end_glyphs == LineEndGlyphs::refused)
        return Error::because(describe_code_point(c) + " is the code page 437 glyph of the byte " +
                              byte_name(byte) + (byte == byte_lf ? " (line feed)" : " (carriage return)") +
                              ", which ends a line in the viewer: document text cannot hold it");
    return byte;
}

Result<Transcoded> from_utf8(std::span<const std::uint8_t> input, LineEndGlyphs line_end_glyphs)
{
    Transcoded result;
    result.was_utf8 = true;
    result.bytes.reserve(input.size());
    Place place;
    for (std::size_t i = 0; i < input.size();) {
        const Utf8Decoded decoded = decode_utf8(input.data() + i, input.size() - i);
        if (decoded.status != Utf8Status::ok)
            return Error::at_place(place.line, place.column,
                                   "the byte " + byte_name(input[i]) + " is not valid UTF-8");
        const auto byte = cp437_byte(decoded.code_point, line_end_glyphs);
        if (!byte.ok())
            return Error::at_place(place.line, place.column, byte.error()->reason);
        result.bytes.push_back(byte.value());
        place.pass(decoded.code_point);
        i += decoded.length;
    }
    return result;
}

Transcoded as_cp437(std::span<const std::uint8_t> input)
{
    Transcoded result;
    result.bytes.assign(input.begin(), input.end());
    return result;
}

Result<Transcoded> guess_encoding(std::span<const std::uint8_t> input, LineEndGlyphs line_end_glyphs)
{
    const Utf8Survey survey = survey_utf8(input);
    if (!survey.non_ascii)
        return as_cp437(input);
    if (!survey.invalid)
        return from_utf8(input, line_end_glyphs);
    Transcoded result = as_cp437(input);
    result.note = Finding{survey.first_invalid.line, survey.first_invalid.column,
                          "the byte " + byte_name(survey.invalid_byte) +
                              " is not valid UTF-8, though the file holds UTF-8 characters: it is read as "
                              "code page 437 throughout (--encoding utf8 or cp437 says which it is)"};
    return result;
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

Result<Transcoded> to_cp437(std::span<const std::uint8_t> input, Encoding encoding,
                            LineEndGlyphs line_end_glyphs)
{
    switch (encoding) {
    case Encoding::cp437:
        return as_cp437(input);
    case Encoding::utf8:
        return from_utf8(without_byte_order_mark(input), line_end_glyphs);
    case Encoding::automatic:
        break;
    }
    return guess_encoding(without_byte_order_mark(input), line_end_glyphs);
}

} // namespace selfdoc

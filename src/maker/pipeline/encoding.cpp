#include "maker/pipeline/encoding.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "rules/code_page_437.h"
#include "rules/markup_tokenizer.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

constexpr std::uint8_t utf8_byte_order_mark[] = {0xEF, 0xBB, 0xBF};

// Windows-1252's characters for 0x80-0x9F; the five bytes it leaves
// undefined stay the C1 control characters ISO-8859-1 has there.
constexpr std::array<char32_t, 32> windows_1252_high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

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

bool starts_with(std::span<const std::uint8_t> input, std::initializer_list<std::uint8_t> prefix)
{
    return input.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), input.begin());
}

std::span<const std::uint8_t> without_utf8_byte_order_mark(std::span<const std::uint8_t> input)
{
    if (starts_with(input, {0xEF, 0xBB, 0xBF}))
        return input.subspan(std::size(utf8_byte_order_mark));
    return input;
}

std::string place_text(const Place& place)
{
    return std::to_string(place.line) + ":" + std::to_string(place.column);
}

// The first byte that is no UTF-8 and where it stands, if there is one.
struct Utf8Survey {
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
            survey.invalid = true;
            survey.first_invalid = place;
            survey.invalid_byte = input[i];
            return survey;
        }
        place.pass(decoded.code_point);
        i += decoded.length;
    }
    return survey;
}

Result<DecodedText> from_utf8(std::span<const std::uint8_t> input)
{
    DecodedText result;
    result.text.reserve(input.size());
    Place place;
    for (std::size_t i = 0; i < input.size();) {
        const Utf8Decoded decoded = decode_utf8(input.data() + i, input.size() - i);
        if (decoded.status != Utf8Status::ok)
            return Error::at_place(place.line, place.column,
                                   "the byte " + byte_name(input[i]) + " is not valid UTF-8");
        result.text.push_back(decoded.code_point);
        place.pass(decoded.code_point);
        i += decoded.length;
    }
    return result;
}

Result<DecodedText> from_utf16(std::span<const std::uint8_t> input)
{
    const bool little_endian = starts_with(input, {0xFF, 0xFE});
    if (!little_endian && !starts_with(input, {0xFE, 0xFF}))
        return Error::at_place(1, 1,
                               "UTF-16 text starts with its byte order mark (FF FE or FE FF), which "
                               "says the order of its bytes; this has none");
    DecodedText result;
    result.encoding = Encoding::utf16;
    Place place;
    const auto unit = [&](std::size_t at) -> char32_t {
        return little_endian ? input[at] | (input[at + 1] << 8) : (input[at] << 8) | input[at + 1];
    };
    for (std::size_t i = 2; i < input.size();) {
        if (i + 1 >= input.size())
            return Error::at_place(place.line, place.column, "UTF-16 text ends in the middle of a character");
        char32_t c = unit(i);
        i += 2;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < input.size() && unit(i) >= 0xDC00 && unit(i) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            char name[16];
            std::snprintf(name, sizeof name, "0x%04X", static_cast<unsigned>(c));
            return Error::at_place(place.line, place.column,
                                   std::string("the UTF-16 surrogate ") + name + " stands alone");
        }
        result.text.push_back(c);
        place.pass(c);
    }
    return result;
}

char32_t single_byte_character(std::uint8_t byte, Encoding encoding)
{
    if (byte < 0x20 || byte == 0x7F)
        return byte; // a control byte is that control character in each of them
    switch (encoding) {
    case Encoding::cp437:
        return code_page_437[byte];
    case Encoding::cp1252:
        return byte >= 0x80 && byte < 0xA0 ? windows_1252_high[byte - 0x80] : byte;
    default:
        return byte;
    }
}

DecodedText from_single_bytes(std::span<const std::uint8_t> input, Encoding encoding)
{
    DecodedText result;
    result.encoding = encoding;
    result.text.reserve(input.size());
    for (const std::uint8_t byte : input)
        result.text.push_back(single_byte_character(byte, encoding));
    return result;
}

bool is_ascii_letter(std::uint8_t byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool is_box_drawing(std::uint8_t byte)
{
    return byte >= 0xB0 && byte <= 0xDF;
}

// What the bytes of a file that is not UTF-8 say of its encoding: a
// Windows-1252 letter between ASCII letters (é in "caf\xE9s", the ’ of
// "don\x92t"), a code page 437 letter between them (ö in "J\x94rg"), and
// runs of box drawing; with the place of the first of each kind.
struct SingleByteSurvey {
    std::size_t windows_votes = 0;
    std::size_t cp437_votes = 0;
    Place first_windows;
    Place first_cp437;
    bool high_bytes = false;
};

SingleByteSurvey survey_single_bytes(std::span<const std::uint8_t> input)
{
    SingleByteSurvey survey;
    Place place;
    const auto vote = [&](bool windows) {
        std::size_t& votes = windows ? survey.windows_votes : survey.cp437_votes;
        if (votes++ == 0)
            (windows ? survey.first_windows : survey.first_cp437) = place;
    };
    for (std::size_t i = 0; i < input.size(); ++i) {
        const std::uint8_t byte = input[i];
        if (byte >= 0x80) {
            survey.high_bytes = true;
            const bool between_letters = i > 0 && i + 1 < input.size() && is_ascii_letter(input[i - 1]) &&
                                         is_ascii_letter(input[i + 1]);
            if (between_letters &&
                ((byte >= 0xC0 && byte != 0xD7 && byte != 0xF7 && byte != 0xFF) || byte == 0x92))
                vote(true);
            else if (between_letters && byte < 0xA6)
                vote(false);
            // A run of three box drawing bytes counts once, at its start.
            if (is_box_drawing(byte) && i + 2 < input.size() && is_box_drawing(input[i + 1]) &&
                is_box_drawing(input[i + 2]) && (i == 0 || !is_box_drawing(input[i - 1])))
                vote(false);
        }
        place.pass(byte);
    }
    return survey;
}

Result<DecodedText> guess_encoding(std::span<const std::uint8_t> input)
{
    if (starts_with(input, {0xFF, 0xFE}) || starts_with(input, {0xFE, 0xFF}))
        return from_utf16(input);
    const Utf8Survey utf8 = survey_utf8(input);
    if (!utf8.invalid)
        return from_utf8(input);
    const SingleByteSurvey survey = survey_single_bytes(input);
    const bool windows = survey.windows_votes > survey.cp437_votes;
    DecodedText result = from_single_bytes(input, windows ? Encoding::cp1252 : Encoding::cp437);
    const std::string not_utf8 = "not UTF-8 (the byte " + byte_name(utf8.invalid_byte) + " at " +
                                 place_text(utf8.first_invalid) + " is not)";
    std::string why;
    if (windows)
        why = "for its accented letters between letters, as at " + place_text(survey.first_windows);
    else if (survey.cp437_votes > 0)
        why = "for its letters and box drawing, as at " + place_text(survey.first_cp437);
    else
        why = "nothing in it reading as Windows-1252 letters";
    result.note =
        Finding{utf8.first_invalid.line,
                utf8.first_invalid.column,
                not_utf8 + ": read as " + (windows ? "Windows-1252" : "code page 437") + ", " + why +
                    (windows ? "; --encoding cp437 reads it as code page 437"
                             : "; --encoding cp1252 reads it as Windows-1252"),
                FindingKind::note,
                {}};
    return result;
}

} // namespace

std::optional<Encoding> parse_encoding(std::string_view name)
{
    struct Name {
        std::string_view name;
        Encoding encoding;
    };
    static constexpr Name names[] = {
        {"auto", Encoding::automatic},      {"utf8", Encoding::utf8},      {"utf-8", Encoding::utf8},
        {"UTF-8", Encoding::utf8},          {"utf16", Encoding::utf16},    {"utf-16", Encoding::utf16},
        {"UTF-16", Encoding::utf16},        {"cp437", Encoding::cp437},    {"437", Encoding::cp437},
        {"latin1", Encoding::latin1},       {"latin-1", Encoding::latin1}, {"iso-8859-1", Encoding::latin1},
        {"ISO-8859-1", Encoding::latin1},   {"cp1252", Encoding::cp1252},  {"windows-1252", Encoding::cp1252},
        {"Windows-1252", Encoding::cp1252},
    };
    const auto found =
        std::find_if(std::begin(names), std::end(names), [&](const Name& n) { return n.name == name; });
    if (found == std::end(names))
        return std::nullopt;
    return found->encoding;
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

Result<DecodedText> decode_text(std::span<const std::uint8_t> input, Encoding encoding)
{
    switch (encoding) {
    case Encoding::utf8:
        return from_utf8(without_utf8_byte_order_mark(input));
    case Encoding::utf16:
        return from_utf16(input);
    case Encoding::cp437:
    case Encoding::latin1:
    case Encoding::cp1252:
        return from_single_bytes(input, encoding);
    case Encoding::automatic:
        break;
    }
    return guess_encoding(without_utf8_byte_order_mark(input));
}

} // namespace selfdoc

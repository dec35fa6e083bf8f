#include "maker/pipeline/encoding.h"

#include <gtest/gtest.h>

#include "rules/code_page_437.h"

#include <optional>
#include <string>
#include <vector>

namespace selfdoc {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text)
{
    return {text.begin(), text.end()};
}

struct Read {
    std::vector<std::uint8_t> bytes; // code page 437, each character its glyph's byte
    Encoding encoding = Encoding::automatic;
    std::optional<Finding> note;
};

// The input decoded, and each character given the byte of its glyph (0x3F
// for one the code page lacks, which none of these cases has).
Result<Read> read_as(const std::string& input, Encoding encoding)
{
    const auto decoded = decode_text(bytes_of(input), encoding);
    if (!decoded.ok())
        return decoded.failure();
    Read read{{}, decoded.value().encoding, decoded.value().note};
    for (const char32_t c : decoded.value().text) {
        std::uint8_t byte = '?';
        if (c < 0x20 || c == 0x7F)
            byte = static_cast<std::uint8_t>(c);
        else if (!glyph_byte(c, byte))
            byte = '?';
        read.bytes.push_back(byte);
    }
    return read;
}

TEST(Encoding, EveryByteRoundTripsThroughUtf8)
{
    for (int value = 0; value < 256; ++value) {
        const std::vector<std::uint8_t> byte{static_cast<std::uint8_t>(value)};
        const std::string utf8 = cp437_to_utf8(byte);
        const auto back = read_as(utf8, Encoding::utf8);
        ASSERT_TRUE(back.ok()) << value << ": " << back.error()->reason;
        EXPECT_EQ(back.value().bytes, byte) << value;
        // And code page 437 bytes read as themselves.
        EXPECT_EQ(read_as(std::string(1, static_cast<char>(value)), Encoding::cp437).value().bytes, byte);
    }
}

TEST(Encoding, GlyphsAndControlCharactersMapAsTheViewerShowsThem)
{
    struct Case {
        std::string utf8;
        std::vector<std::uint8_t> cp437;
    };
    const Case cases[] = {
        {"plain", bytes_of("plain")},
        {"\u263A\u2302", {0x01, 0x7F}},                         // the graphic glyphs of 0x01 and 0x7F
        {"\t\x7F", {0x09, 0x7F}},                               // control characters stand for themselves
        {"\u2500\u2502\u250C\u2588", {0xC4, 0xB3, 0xDA, 0xDB}}, // box drawing
        {"\u00E9t\u00E9 \u00C7a", {0x82, 't', 0x82, ' ', 0x80, 'a'}},
        {"\u03B1\u00DF\u03C0", {0xE0, 0xE1, 0xE3}},
        {"\u00A0", {0xFF}},
        {"a\r\nb", {'a', 0x0D, 0x0A, 'b'}},
        {"\u2192", {0x1A}},                     // the arrow is the glyph of 0x1A, a character like any other
        {"\xEF\xBB\xBFtext", bytes_of("text")}, // the byte order mark is dropped
    };
    for (const Case& c : cases) {
        const auto result = read_as(c.utf8, Encoding::utf8);
        ASSERT_TRUE(result.ok()) << c.utf8 << ": " << result.error()->reason;
        EXPECT_EQ(result.value().bytes, c.cp437) << c.utf8;
    }
}

// Each single-byte encoding by the bytes where they differ.
TEST(Encoding, SingleByteEncodingsReadTheirOwnCharacters)
{
    const std::string bytes = "J\xF6rg \x93q\x94 \x80 \x81\x9F\xE9";
    const auto code_points = [&](Encoding encoding) {
        return decode_text(bytes_of(bytes), encoding).value().text;
    };
    EXPECT_EQ(code_points(Encoding::latin1), U"J\u00F6rg \u0093q\u0094 \u0080 \u0081\u009F\u00E9");
    EXPECT_EQ(code_points(Encoding::cp1252), U"J\u00F6rg \u201Cq\u201D \u20AC \u0081\u0178\u00E9");
    EXPECT_EQ(code_points(Encoding::cp437), U"J\u00F7rg \u00F4q\u00F6 \u00C7 \u00FC\u0192\u0398");
    EXPECT_EQ(decode_text(bytes_of("\x01\t\x7F"), Encoding::cp1252).value().text, U"\x01\t\x7F");
}

TEST(Encoding, Utf16ByItsByteOrderMark)
{
    // "é€😀" and a line end, in each byte order.
    const std::string little("\xFF\xFE\xE9\x00\xAC\x20\x3D\xD8\x00\xDE\n\x00", 12);
    const std::string big("\xFE\xFF\x00\xE9\x20\xAC\xD8\x3D\xDE\x00\x00\n", 12);
    for (const Encoding encoding : {Encoding::utf16, Encoding::automatic}) {
        for (const std::string& input : {little, big}) {
            const auto decoded = decode_text(bytes_of(input), encoding);
            ASSERT_TRUE(decoded.ok()) << decoded.error()->reason;
            EXPECT_EQ(decoded.value().text, U"\u00E9\u20AC\U0001F600\n");
            EXPECT_EQ(decoded.value().encoding, Encoding::utf16);
        }
    }
    struct Case {
        std::string input;
        std::size_t line, column;
        std::string reason;
    };
    const Case refused[] = {
        {"ab", 1, 1,
         "UTF-16 text starts with its byte order mark (FF FE or FE FF), which says the order of its "
         "bytes; this has none"},
        {std::string("\xFF\xFE\x61\x00\x62", 5), 1, 2, "UTF-16 text ends in the middle of a character"},
        {std::string("\xFF\xFE\n\x00\x00\xDC", 6), 2, 1, "the UTF-16 surrogate 0xDC00 stands alone"},
        {std::string("\xFF\xFE\x00\xD8\x41\x00", 6), 1, 1, "the UTF-16 surrogate 0xD800 stands alone"},
    };
    for (const Case& c : refused) {
        const auto decoded = decode_text(bytes_of(c.input), Encoding::utf16);
        ASSERT_FALSE(decoded.ok()) << c.reason;
        EXPECT_EQ(decoded.error()->line, c.line) << c.reason;
        EXPECT_EQ(decoded.error()->column, c.column) << c.reason;
        EXPECT_EQ(decoded.error()->reason, c.reason);
    }
}

TEST(Encoding, AutomaticTakesValidUtf8AndOtherwiseChoosesBetweenTheCodePages)
{
    struct Case {
        const char* name;
        std::string input;
        Encoding encoding;
        std::vector<std::uint8_t> cp437;
        const char* note; // the start of the note's reading, none for UTF-8
    };
    const Case cases[] = {
        {"valid UTF-8 with a non-ASCII character",
         "caf\u00E9",
         Encoding::utf8,
         {'c', 'a', 'f', 0x82},
         nullptr},
        {"ASCII", "ascii", Encoding::utf8, bytes_of("ascii"), nullptr},
        {"a byte order mark before UTF-8", "\xEF\xBB\xBF\u00E9", Encoding::utf8, {0x82}, nullptr},
        {"code page 437 letters between letters",
         "J\x94rg and \x81"
         "ber",
         Encoding::cp437,
         bytes_of("J\x94rg and \x81"
                  "ber"),
         "read as code page 437, for its letters and box drawing, as at 1:2"},
        {"code page 437 box drawing", "\xC9\xCD\xCD\xBB caf\xE9s", Encoding::cp437,
         bytes_of("\xC9\xCD\xCD\xBB caf\xE9s"), "read as code page 437"},
        {"Latin-1 letters between letters", "J\xF6rg M\xFCller, don\x92t", Encoding::cp1252,
         bytes_of("J\x94rg M\x81ller, don't"),
         "read as Windows-1252, for its accented letters between letters, as at 1:2"},
        {"no evidence either way",
         "price \x9C",
         Encoding::cp437,
         {'p', 'r', 'i', 'c', 'e', ' ', 0x9C},
         "read as code page 437, nothing in it reading as Windows-1252 letters"},
    };
    for (const Case& c : cases) {
        const auto decoded = decode_text(bytes_of(c.input), Encoding::automatic);
        ASSERT_TRUE(decoded.ok()) << c.name;
        EXPECT_EQ(decoded.value().encoding, c.encoding) << c.name;
        if (c.encoding != Encoding::cp1252) {
            EXPECT_EQ(read_as(c.input, Encoding::automatic).value().bytes, c.cp437) << c.name;
        }
        if (c.note == nullptr) {
            EXPECT_FALSE(decoded.value().note) << c.name;
            continue;
        }
        ASSERT_TRUE(decoded.value().note) << c.name;
        const std::string& message = decoded.value().note->message;
        EXPECT_EQ(decoded.value().note->kind, FindingKind::note);
        EXPECT_NE(message.find(c.note), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.encoding == Encoding::cp1252 ? "--encoding cp437" : "--encoding cp1252"),
                  std::string::npos)
            << message;
    }
    // cp437 never transcodes, even valid UTF-8, and keeps a byte order mark
    // as the glyphs of its bytes.
    EXPECT_EQ(read_as("\u00E9", Encoding::cp437).value().bytes, bytes_of("\u00E9"));
    EXPECT_EQ(read_as("\xEF\xBB\xBFx", Encoding::cp437).value().bytes, bytes_of("\xEF\xBB\xBFx"));
}

// The note stands at the first byte that is no UTF-8, counted as UTF-8
// counts characters.
TEST(Encoding, AutomaticNotesTheFirstByteThatIsNoUtf8)
{
    const auto mixed = decode_text(bytes_of("ab\xFF"
                                            "cd\n\xC3\xA9\n"),
                                   Encoding::automatic);
    ASSERT_TRUE(mixed.ok() && mixed.value().note);
    EXPECT_EQ(mixed.value().note->line, 1U);
    EXPECT_EQ(mixed.value().note->column, 3U);
    EXPECT_EQ(mixed.value().note->message.rfind("not UTF-8 (the byte 0xFF at 1:3 is not)", 0), 0U);

    const auto later = decode_text(bytes_of("\u00E9\u00E9\nx\u00E9\x80"), Encoding::automatic);
    ASSERT_TRUE(later.ok() && later.value().note);
    EXPECT_EQ(later.value().note->line, 2U);
    EXPECT_EQ(later.value().note->column, 3U);
}

TEST(Encoding, InvalidUtf8IsAnErrorWithItsPlace)
{
    struct Case {
        std::string utf8;
        std::size_t line;
        std::size_t column;
        std::string reason;
    };
    const Case cases[] = {
        {"bad \xC3 byte", 1, 5, "the byte 0xC3 is not valid UTF-8"},
        {"\u00E9\n\xED\xA0\x80", 2, 1, "the byte 0xED is not valid UTF-8"}, // a surrogate
        {"\xC0\xAF", 1, 1, "the byte 0xC0 is not valid UTF-8"},             // overlong
    };
    for (const Case& c : cases) {
        const auto result = decode_text(bytes_of(c.utf8), Encoding::utf8);
        ASSERT_FALSE(result.ok()) << c.utf8;
        EXPECT_EQ(result.error()->line, c.line) << c.utf8;
        EXPECT_EQ(result.error()->column, c.column) << c.utf8;
        EXPECT_EQ(result.error()->reason, c.reason) << c.utf8;
    }
}

TEST(Encoding, NamesAndTheirOtherSpellings)
{
    EXPECT_EQ(parse_encoding("latin1"), Encoding::latin1);
    EXPECT_EQ(parse_encoding("ISO-8859-1"), Encoding::latin1);
    EXPECT_EQ(parse_encoding("windows-1252"), Encoding::cp1252);
    EXPECT_EQ(parse_encoding("utf-16"), Encoding::utf16);
    EXPECT_FALSE(parse_encoding("ebcdic"));
}

} // namespace
} // namespace selfdoc

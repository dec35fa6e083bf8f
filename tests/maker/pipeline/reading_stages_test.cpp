// The stages that make an author's text the viewer's lines: nearest forms,
// the --from formats and their choice, tabs and control characters,
// wrapping, and the lines as stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/pipeline/code_page_lines.h"
#include "maker/pipeline/control_characters.h"
#include "maker/pipeline/decompositions.h"
#include "maker/pipeline/glyph_fold.h"
#include "maker/pipeline/input_formats.h"
#include "maker/pipeline/line_wrap.h"
#include "maker/pipeline/nearest_form.h"
#include "maker/pipeline/view_notes.h"
#include "rules/code_page_437.h"

namespace selfdoc {
namespace {

TextLines lines_of(std::vector<std::u32string> lines, bool markup = true)
{
    return TextLines{std::move(lines), markup};
}

TEST(NearestForm, EachKindOfCharacterTheCodePageLacks)
{
    struct Case {
        char32_t c;
        FormKind kind;
        std::u32string form;
    };
    const Case cases[] = {
        {U'\u00E9', FormKind::glyph, U"\u00E9"},       // the code page has é
        {U'\t', FormKind::glyph, U"\t"},               // control characters are the next stage's
        {U'\u0159', FormKind::decomposed, U"r"},       // ř
        {U'\u017A', FormKind::decomposed, U"z"},       // ź
        {U'\u01D8', FormKind::decomposed, U"\u00FC"},  // ǘ stops at ü, which the code page has
        {U'\u01FE', FormKind::decomposed, U"O"},       // Ǿ: Ø and its accent, Ø from the plain forms
        {U'\uFB01', FormKind::decomposed, U"fi"},      // the ligature
        {U'\u2122', FormKind::decomposed, U"TM"},      //
        {U'\u2026', FormKind::decomposed, U"..."},     //
        {U'\u0141', FormKind::plain, U"L"},            // Ł has no decomposition
        {U'\u00D8', FormKind::plain, U"O"},            //
        {U'\u0110', FormKind::plain, U"D"},            //
        {U'\u00DF', FormKind::glyph, U"\u00DF"},       // ß stays ß
        {U'\u2019', FormKind::plain, U"'"},            //
        {U'\u201C', FormKind::plain, U"\""},           //
        {U'\u2010', FormKind::plain, U"-"},            // at every hyphenated break of a man page
        {U'\u2014', FormKind::plain, U"-"},            //
        {U'\u00A9', FormKind::plain, U"(c)"},          //
        {U'\u00AE', FormKind::plain, U"(R)"},          //
        {U'\u20AC', FormKind::plain, U"EUR"},          //
        {U'\u2260', FormKind::plain, U"!="},           // not "=": the negation is kept
        {U'\u00A0', FormKind::glyph, U"\u00A0"},       // the no-break space is 0xFF
        {U'\u200B', FormKind::removed, U""},           // zero width
        {U'\u00AD', FormKind::removed, U""},           // soft hyphen
        {U'\u0301', FormKind::removed, U""},           // a combining accent left alone
        {U'\u0416', FormKind::plain, U"Zh"},           // Cyrillic in Latin letters
        {U'\u0449', FormKind::plain, U"shch"},         //
        {U'\u0451', FormKind::plain, U"yo"},           //
        {U'\u4E2D', FormKind::replacement, U"\u25A0"}, // CJK
        {U'\U0001F600', FormKind::replacement, U"\u25A0"},
        // The glyphs of the line ends, which document text cannot hold.
        {U'\u266A', FormKind::plain, U"\u266B"},
        {U'\u25D9', FormKind::plain, U"\u25D8"},
    };
    for (const Case& c : cases) {
        const NearestForm form = nearest_form(c.c, LineEndGlyphs::refused);
        EXPECT_EQ(form.kind, c.kind) << static_cast<unsigned>(c.c);
        EXPECT_EQ(form.form, c.form) << static_cast<unsigned>(c.c);
    }
    EXPECT_EQ(nearest_form(U'\u266A', LineEndGlyphs::kept).kind, FormKind::glyph);
}

// Every form the tables give is made of glyphs, and the generated table is
// sorted for its search.
TEST(NearestForm, EveryFormIsGlyphs)
{
    const auto table = decompositions();
    for (std::size_t i = 1; i < table.size(); ++i)
        ASSERT_LT(table[i - 1].code_point, table[i].code_point);
    for (char32_t c = 0x80; c < 0x30000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        for (const char32_t shown : nearest_form(c, LineEndGlyphs::refused).form) {
            std::uint8_t byte = 0;
            ASSERT_TRUE(glyph_byte(shown, byte)) << std::hex << static_cast<unsigned>(c);
            ASSERT_TRUE(byte != 0x0A && byte != 0x0D) << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST(GlyphFold, EachCharacterOnceWithItsFirstPlaceAndCount)
{
    TextLines text = lines_of({U"caf\u00E9 \u00A9 2024", U"\u201Cq\u201D \u00A9\u200B", U"\u4E2D\u00A9"});
    Findings findings;
    fold_to_glyphs(text, findings);
    EXPECT_EQ(text.lines, (std::vector<std::u32string>{U"caf\u00E9 (c) 2024", U"\"q\" (c)", U"\u25A0(c)"}));
    std::vector<std::string> said;
    for (const Finding& f : findings.kept())
        said.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + " " + f.message);
    EXPECT_EQ(
        said,
        (std::vector<std::string>{
            "1:6 U+00A9 (\u00A9) has no code page 437 glyph: it becomes (c) (3 times, the first here)",
            "2:1 U+201C (\u201C) has no code page 437 glyph: it becomes \" (once)",
            "2:3 U+201D (\u201D) has no code page 437 glyph: it becomes \" (once)",
            "2:6 U+200B (\u200B) takes no room on the screen: it is removed (once)",
            "3:1 U+4E2D (\u4E2D) has no code page 437 glyph and no plain form: it becomes \u25A0 (once)",
        }));
}

// auto: plain text when it has tildes and none reads as meant markup.
TEST(InputFormats, AutoReadsTildesByTheirPlaces)
{
    struct Case {
        const char* name;
        std::vector<std::u32string> lines;
        bool markup;      // the reading auto takes
        const char* note; // its start; none for no note
        std::size_t warnings;
    };
    const Case cases[] = {
        {"no tilde", {U"plain words"}, true, nullptr, 0},
        {"a version", {U"2.3~beta1 and 10.0.0~dfsg-11"}, false, "read as plain text", 0},
        {"an issue", {U"see issue~#12"}, false, "read as plain text", 0},
        {"a home folder and an underline", {U"~/notes", U"~~~~~~"}, false, "read as plain text", 0},
        {"a tilde before a lone digit", {U"about ~5 minutes"}, false, "read as plain text", 0},
        {"about a number", {U"taking ~32% less"}, false, "read as plain text", 0},
        {"a revision", {U"see HEAD~24^2 and rc0~41 was"}, false, "read as plain text", 0},
        {"a version's end", {U"python3 (<< 3.10.0~b1)."}, false, "read as plain text", 0},
        {"a home folder on the web", {U"https://example.org/~dcoffin/"}, false, "read as plain text", 0},
        {"a doubled tilde in a version", {U"ghostscript (9.28~~rc1~dfsg-1)"}, false, "read as plain text", 0},
        // A span opened where a word starts makes the code after a word its end.
        {"spans of colour", {U"keys ~1EPgUp~17, ~1EPgDn~17 move"}, true, "read as selfdoc markup", 0},
        {"colour codes", {U"~1ETitle~07"}, true, "read as selfdoc markup", 0},
        {"an escaped tilde", {U"a ~~ b"}, true, "read as selfdoc markup", 0},
        {"a jump mark", {U"~#1Part one"}, true, "read as selfdoc markup", 0},
        // Markup meant somewhere: the codes inside words are read as markup, and said so.
        {"markup and a version",
         {U"~1EGo~07", U"2.3~beta1 then issue~#12"},
         true,
         "read as selfdoc markup",
         2},
    };
    for (const Case& c : cases) {
        TextLines text = lines_of(c.lines);
        Findings findings;
        read_input_format(text, InputFormat::automatic, findings);
        EXPECT_EQ(text.markup, c.markup) << c.name;
        EXPECT_EQ(findings.warnings(), c.warnings) << c.name;
        const bool noted = !findings.kept().empty() && findings.kept()[0].kind == FindingKind::note;
        ASSERT_EQ(noted, c.note != nullptr) << c.name;
        if (c.note != nullptr) {
            EXPECT_EQ(findings.kept()[0].message.rfind(c.note, 0), 0U) << findings.kept()[0].message;
        }
    }
    // Named, a format is read without a note, and selfdoc still warns.
    TextLines text = lines_of({U"2.3~beta1"});
    Findings findings;
    read_input_format(text, InputFormat::selfdoc, findings);
    ASSERT_EQ(findings.count(), 1U);
    EXPECT_EQ(findings.kept()[0].column, 4U);
    EXPECT_NE(findings.kept()[0].message.find("--from text"), std::string::npos);
    EXPECT_EQ(parse_input_format("text"), InputFormat::text);
    EXPECT_FALSE(parse_input_format("rtf"));
    EXPECT_EQ(input_format_names(), "auto, terminal, selfdoc, text or markdown");
}

TEST(StoredLines, PlainTextEscapesItsTildes)
{
    const std::vector<std::uint8_t> bytes = code_page_lines(lines_of({U"a~b", U"\u00E9\t"}, false));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a~~b\r\n\x82\t\r\n");
    const std::vector<std::uint8_t> markup = code_page_lines(lines_of({U"~1Ea"}));
    EXPECT_EQ(std::string(markup.begin(), markup.end()), "~1Ea\r\n");
}

TEST(ControlCharacters, TabsToTheirStopsAndEveryOtherKindSaidOnce)
{
    struct Case {
        std::u32string line;
        bool markup;
        std::u32string expanded;
    };
    const Case cases[] = {
        {U"a\tb", true, U"a       b"},
        {U"\t", true, U"        "},
        {U"12345678\tx", true, U"12345678        x"},
        // Markup takes no column: the stop counts what shows.
        {U"~1Eab\tc", true, U"~1Eab      c"},
        {U"~~\tc", true, U"~~       c"},
        // In plain text every tilde shows.
        {U"~1Eab\tc", false, U"~1Eab   c"},
    };
    for (const Case& c : cases) {
        TextLines text = lines_of({c.line}, c.markup);
        Findings findings;
        expand_control_characters(text, 8, findings);
        EXPECT_EQ(text.lines[0], c.expanded);
        EXPECT_EQ(findings.count(), 0U);
    }
    TextLines text = lines_of({U"a\tb", U"x\f", U"\x1B[1m\x1B[0m\b"});
    Findings findings;
    expand_control_characters(text, 4, findings);
    EXPECT_EQ(text.lines[0], U"a   b");
    EXPECT_EQ(text.lines[1], U"x\f"); // kept, as the glyph it shows
    std::vector<std::string> said;
    for (const Finding& f : findings.kept())
        said.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + " " + f.message);
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  "2:2 form feed (0x0C) shows as its glyph \u2640: no new page starts (once)",
                  "3:1 escape (0x1B) shows as its glyph \u2190: terminal sequences are not read (2 times, "
                  "the first here)",
                  "3:9 backspace (0x08) shows as its glyph \u25D8: nothing is struck over (once)",
              }));
    TextLines kept = lines_of({U"a\tb"});
    expand_control_characters(kept, std::nullopt, findings);
    EXPECT_EQ(kept.lines[0], U"a\tb");
}

TEST(LineWrap, AtWordsKeepingTheIndent)
{
    struct Case {
        const char* name;
        std::u32string line;
        bool markup;
        std::vector<std::u32string> wrapped;
    };
    const Case cases[] = {
        {"short enough", U"one two three", true, {U"one two three"}},
        {"at the width exactly", U"aaaa bbbb cccc ddd e", true, {U"aaaa bbbb cccc ddd e"}},
        {"at the last blank that fits", U"aaaa bbbb cccc dddd eeee", true, {U"aaaa bbbb cccc dddd", U"eeee"}},
        {"keeping the indent",
         U"    aaaa bbbb cccc dddd eeee ffff",
         true,
         {U"    aaaa bbbb cccc", U"    dddd eeee ffff"}},
        {"a word longer than a line is cut",
         U"abcdefghijklmnopqrstuvwxyz",
         true,
         {U"abcdefghijklmnopqrst", U"uvwxyz"}},
        // Markup takes no column and stays with its word.
        {"colour codes", U"~1Eaaaa~07 bbbb cccc dddd eeee", true, {U"~1Eaaaa~07 bbbb cccc dddd", U"eeee"}},
        {"the same in plain text",
         U"~1Eaaaa~07 bbbb cccc dddd eeee",
         false,
         {U"~1Eaaaa~07 bbbb cccc", U"dddd eeee"}},
    };
    for (const Case& c : cases) {
        TextLines text = lines_of({c.line}, c.markup);
        wrap_lines(text, 20);
        EXPECT_EQ(text.lines, c.wrapped) << c.name;
    }
}

TEST(ViewNotes, AColourLeftInForceAndAJumpMarkInMidLine)
{
    const auto notes = [](const std::string& text) {
        Findings findings;
        note_view_effects(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                          findings);
        std::vector<std::string> said;
        for (const Finding& f : findings.kept())
            said.push_back(std::to_string(f.line) + ":" + std::to_string(f.column));
        return said;
    };
    EXPECT_EQ(notes("~1Etitle~07\r\n~#1one\r\n"), std::vector<std::string>{});
    EXPECT_EQ(notes("x\r\n~1Etitle\r\nend\r\n"), std::vector<std::string>{"2:1"});
    EXPECT_EQ(notes("ab ~#2two ~#x\r\n~~#3\r\n"), std::vector<std::string>{"1:4"});
    EXPECT_EQ(notes("x~1E~#1a\r\n"), (std::vector<std::string>{"1:5", "1:2"}));
    // A document that opens on the background it ends on draws every page alike.
    EXPECT_EQ(notes("~1E~#1a\r\n"), std::vector<std::string>{"1:4"});
    EXPECT_EQ(notes("~1Bpage\r\n~30bar~17\r\n"), std::vector<std::string>{});
    EXPECT_EQ(notes("~07page\r\n~30bar~17\r\n"), std::vector<std::string>{"2:7"});
    // Lines longer than the screen: one note at the first, where it leaves the row.
    const std::string long_line = "~1E" + std::string(81, 'x') + "~07\r\n";
    EXPECT_EQ(notes("short\r\n" + long_line + long_line), std::vector<std::string>{"2:84"});
    EXPECT_EQ(notes(std::string(80, 'x') + "\r\n"), std::vector<std::string>{});
}

} // namespace
} // namespace selfdoc

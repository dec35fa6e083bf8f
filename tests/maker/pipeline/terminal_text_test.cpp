#include "maker/pipeline/terminal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maker/pipeline/sgr_colours.h"

namespace selfdoc {
namespace {

std::vector<std::string> convert(const std::string& text, Findings& findings)
{
    const std::vector<std::uint8_t> input(text.begin(), text.end());
    return terminal_to_markup(input, findings);
}

std::vector<std::string> convert(const std::string& text)
{
    Findings findings;
    auto lines = convert(text, findings);
    EXPECT_EQ(findings.count(), 0U) << text;
    return lines;
}

TEST(TerminalText, TurnsStrikesAndColoursIntoColourCodes)
{
    struct Case {
        const char* name;
        std::string input; // one line
        std::string markup;
    };
    const Case cases[] = {
        {"plain text", "  plain ~ text", "~07  plain ~~ text"},
        {"overstruck bold", "a B\bB c", "~07a ~0FB ~07c"},
        {"underscore first", "_\bx", "~0Ax~07"},
        {"underscore last", "x\b_", "~0Ax~07"},
        {"bold underline", "a _\bx\bx", "~07a ~0Bx~07"},
        {"bold struck thrice", "x\bx\bx y", "~0Fx ~07y"},
        {"two glyphs made one", "+\bo", "~07o"},
        {"backspace at the start", "\bab", "~07ab"},
        {"UTF-8 overstruck", "\xC3\xA9\b\xC3\xA9 y", "~0F\xC3\xA9 ~07y"},
        {"blanks keep the colour they show", "B\bB C\bC d", "~0FB C ~07d"},
        {"trailing blanks dropped", "x   ", "~07x"},
        {"SGR bold and reset", "\x1B[1mbold\x1B[0m plain", "~0Fbold ~07plain"},
        {"SGR underline off", "\x1B[4mu\x1B[24mv", "~0Au~07v"},
        {"SGR 8 colours", "\x1B[31mred\x1B[39m", "~04red~07"},
        {"SGR bold colour is no heading", "\x1B[1;31mred", "~0Cred~07"},
        {"SGR bright by bold", "x \x1B[1;31mred", "~07x ~0Cred~07"},
        {"SGR bright colours", "\x1B[94mblue", "~09blue~07"},
        {"SGR background", "\x1B[44;33mx", "~07~16x~07"},
        {"SGR bright background stays dark", "\x1B[103;30mx", "~07~60x~07"},
        {"SGR 256 colours", "\x1B[38;5;196mx\x1B[38;5;21my\x1B[38;5;240mz", "~04x~01y~08z~07"},
        {"SGR 256, the first 16", "\x1B[38;5;2mx", "~02x~07"},
        {"SGR true colour", "\x1B[38;2;255;255;85mx\x1B[38;2;250;90;80my", "~0Ex~0Cy~07"},
        {"SGR colon form", "\x1B[38:5:196mx", "~04x~07"},
        {"SGR reverse", "\x1B[7mx\x1B[27my", "~07~70x~07y"},
        {"black on black shows", "\x1B[30mx", "~08x~07"},
        {"empty parameters reset", "\x1B[1ma\x1B[mb", "~0Fa~07b"},
        {"tab stops of eight", "a\tb\x1B[1m\tc", "~07a       b       ~0Fc~07"},
        {"carriage return writes over", "50%\r100%", "~07100%"},
        {"other controls dropped",
         "a\x07\x0C"
         "b",
         "~07ab"},
    };
    for (const Case& c : cases) {
        const auto lines = convert(c.input);
        ASSERT_EQ(lines.size(), 1U) << c.name;
        EXPECT_EQ(lines[0], c.markup) << c.name;
    }
}

TEST(TerminalText, EveryLineOpensWithTheColourInForceAndEndsOnPaper)
{
    // A colour sequence lasts over the line end, as on a terminal; each
    // line says its colour itself, and blank lines say nothing.
    const auto lines = convert("\x1B[32mone\n\ntwo\x1B[0m three\n");
    const std::vector<std::string> expected{"~02one~07", "", "~02two ~07three"};
    EXPECT_EQ(lines, expected);
}

TEST(TerminalText, ManualHeadingsGetJumpMarks)
{
    struct Case {
        const char* name;
        std::string input;
        std::string markup;
    };
    const Case cases[] = {
        {"section heading by overstrike", "N\bNA\bAM\bME\bE", "~#1~0ENAME~07"},
        {"section heading by SGR", "\x1B[1mSEE ALSO\x1B[0m", "~#1~0ESEE ALSO~07"},
        {"subsection", "   \x1B[1mExit status\x1B[0m", "~#2~0E   Exit status~07"},
        {"option line, deeper", "       \x1B[1m--all\x1B[0m", "~0F       --all~07"},
        {"partly bold", "\x1B[1mls\x1B[0m(1)", "~0Fls~07(1)"},
        {"underlined, not bold", "_\bN_\bA\x1B[1m\x1B[0m", "~0ANA~07"},
        {"bold, then underlined", "O\bOF\bF _\bX", "~#1~0EOF ~0AX~07"},
        {"bold without a letter", "-\b-", "~0F-~07"},
    };
    for (const Case& c : cases) {
        const auto lines = convert(c.input);
        ASSERT_EQ(lines.size(), 1U) << c.name;
        EXPECT_EQ(lines[0], c.markup) << c.name;
    }
}

TEST(TerminalText, DropsOtherEscapeSequencesWithAFindingAtTheirPlace)
{
    Findings findings;
    const auto lines =
        convert("ok\nab\x1B[2Jc\x1B]8;;http://x\x1B\\link\x1B]8;;\x07 \x1B(Bd\x1B[?25l\n\x1B", findings);
    const std::vector<std::string> expected{"~07ok", "~07abclink d", ""};
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(findings.count(), 6U);
    const std::vector<Finding>& kept = findings.kept();
    EXPECT_EQ(kept[0].line, 2U);
    EXPECT_EQ(kept[0].column, 3U);
    EXPECT_NE(kept[0].message.find("ESC [2J"), std::string::npos) << kept[0].message;
    EXPECT_NE(kept[1].message.find("ESC ]8;;http://x"), std::string::npos) << kept[1].message;
    EXPECT_NE(kept[3].message.find("ESC (B"), std::string::npos) << kept[3].message;
    EXPECT_EQ(kept[5].line, 3U);
    // An escape's final character is taken whole, a letter of UTF-8 too.
    Findings more;
    EXPECT_EQ(convert("a\x1B\xC3\xA9x", more), std::vector<std::string>{"~07ax"});
    EXPECT_EQ(more.count(), 1U);
}

TEST(TerminalText, TellsTerminalOutputFromText)
{
    struct Case {
        std::u32string line;
        std::size_t column; // of the sign, 0 for none
    };
    const Case cases[] = {
        {U"N\bNAME", 1},        {U"ab _\bx", 4},      {U"\x1B[1mx", 1},
        {U"x \x1B[0;31mx", 3},  {U"plain text", 0},   {U"\bx", 0},
        {U"\x1B[2J screen", 0}, {U"~1Ecolour~07", 0}, {U"a\b", 0},
    };
    for (const Case& c : cases) {
        TextLines text;
        text.lines = {U"first", c.line};
        const auto sign = terminal_sign(text);
        EXPECT_EQ(sign ? sign->column : 0, c.column);
        if (sign) {
            EXPECT_EQ(sign->line, 2U);
        }
    }
}

} // namespace
} // namespace selfdoc

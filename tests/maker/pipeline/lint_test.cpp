#include "maker/pipeline/lint.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "maker/codec/document_text.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {
namespace {

Findings lint(const std::string& text)
{
    const std::vector<std::uint8_t> input(text.begin(), text.end());
    const auto lines = normalize_document(input);
    EXPECT_TRUE(lines.ok());
    Findings findings;
    lint_document(lines.value(), findings);
    return findings;
}

std::string one_line(const Findings& findings)
{
    std::string text;
    for (const Finding& f : findings.kept())
        text += std::to_string(f.line) + ":" + std::to_string(f.column) + " " + f.message + "\n";
    return text;
}

TEST(Lint, FindsMarkupThatIsAlmostSurelyNotMeant)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::size_t> columns; // of the findings on line 1, or of none
        std::string message_part;         // of the first
    };
    const Case cases[] = {
        {"clean markup", "~1Ehead~07 body ~~ tilde ~#1 mark ~G ~ end\n", {}, ""},
        {"tilde and one hex digit", "see ~1 here\n", {5}, "'~1' is no colour code"},
        {"lower-case digit", "~ax\n", {1}, "'~a' is no colour code"},
        {"mark that is no digit", "top ~#a\n", {5}, "F1-F10 reach only the digits"},
        {"mark with a tilde character", "~#~1E\n", {1}, "'~#~'"},
        {"mark before the line end", "end ~#\n", {5}, "jump mark at the end of the line"},
        {"invisible colour", "~11gone\n", {1}, "same foreground and background"},
        {"invisible bright", "~aAgone\n", {1}, "same foreground and background"},
        {"NUL byte", std::string("a\0b\n", 4), {2}, "NUL byte"},
        {"escaped tilde then digit", "~~1 is fine\n", {}, ""},
        // The F-keys read the character of a mark again: after ~#~ they meet
        // a second mark that drawing shows as text.
        {"marks as the F-keys find them", "~#~#x\n", {1, 3}, "'~#~'"},
        {"a mark cut by the line end behind another", "~#~#\n", {1, 3}, "'~#~'"},
        {"a digit mark the F-keys find", "~#~#5\n", {1}, "'~#~'"},
    };
    for (const Case& c : cases) {
        const Findings findings = lint(c.text);
        std::vector<std::size_t> columns;
        for (const Finding& f : findings.kept()) {
            EXPECT_EQ(f.line, 1U) << c.name;
            columns.push_back(f.column);
        }
        EXPECT_EQ(columns, c.columns) << c.name << ":\n" << one_line(findings);
        if (!c.columns.empty()) {
            EXPECT_NE(findings.kept()[0].message.find(c.message_part), std::string::npos)
                << c.name << ": " << findings.kept()[0].message;
        }
    }
    EXPECT_EQ(lint("x\nsee ~1 here\n").kept().at(0).line, 2U);
}

TEST(Lint, TextBeyondTheSidewaysLimit)
{
    // From offset 1020 a row shows 80 glyphs: bytes up to 1099.
    EXPECT_EQ(lint(std::string(1100, 'x') + "\n").count(), 0U);
    const Findings findings = lint(std::string(1101, 'x') + "\n");
    ASSERT_EQ(findings.count(), 1U);
    EXPECT_EQ(findings.kept()[0].column, 1101U);
    EXPECT_NE(findings.kept()[0].message.find("never shows"), std::string::npos);

    // Markup takes no column: 40 colour codes let 40 more glyphs show.
    std::string coded = std::string(1020, 'x');
    for (int i = 0; i < 40; ++i)
        coded += "~07y";
    coded += std::string(40, 'z');
    EXPECT_EQ(lint(coded + "\n").count(), 0U) << one_line(lint(coded + "\n"));

    // A jump mark far along brings the text behind it on screen.
    const std::string marked = std::string(1500, 'x') + "~#5" + std::string(70, 'y');
    EXPECT_EQ(lint(marked + "\n").count(), 0U) << one_line(lint(marked + "\n"));

    // A line of nothing but marks shows nothing and hides nothing.
    std::string marks;
    for (int i = 0; i < 19000; ++i)
        marks += "~#1";
    EXPECT_EQ(lint(marks + "\n").count(), 0U);
}

// The reach of sideways scrolling as the viewer gives it, found the slow
// way: every offset Left, Right and the F-keys can give, each row drawn.
std::size_t hidden_from(const std::string& line)
{
    const auto at = [&](std::size_t i) {
        return i < line.size() ? static_cast<std::uint8_t>(line[i]) : byte_cr;
    };
    std::set<std::size_t> starts;
    for (std::size_t s = 0; s <= 1020 && s < line.size(); s += 20)
        starts.insert(s);
    for (std::size_t i = 0; i < line.size();) {
        const MarkupToken token = find_token(at(i), at(i + 1), at(i + 2));
        if (token.kind == MarkupKind::line_end || token.kind == MarkupKind::cut_mark)
            break;
        if (token.kind == MarkupKind::jump_mark && token.value >= '0' && token.value <= '9') {
            for (std::size_t s = i % 20; s < line.size() && (s <= i || s < 1020); s += 20)
                starts.insert(s);
        }
        i += token.length;
    }
    std::size_t farthest = 0;
    std::size_t hidden = line.size();
    for (const std::size_t start : starts) {
        std::size_t glyphs = 0;
        std::size_t end = start;
        std::size_t next = line.size();
        for (std::size_t i = start; i < line.size();) {
            const MarkupToken token = draw_token(at(i), at(i + 1), at(i + 2));
            if (token.kind == MarkupKind::glyph) {
                if (glyphs == 80) {
                    next = i;
                    break;
                }
                ++glyphs;
                end = i + token.length;
            }
            i += token.length;
        }
        if (end >= farthest) {
            farthest = end;
            hidden = next;
        }
    }
    return hidden;
}

TEST(Lint, ReachAgreesWithEveryRowDrawn)
{
    // Markup that draws nothing, one glyph or two, and marks whose steps
    // cut every other sequence: rows start inside markup as often as not.
    const char* pieces[] = {"x", "xy", "~~", "~#5", "~#1", "~1E", "~~~#5", "~07", "~~#1"};
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        const std::size_t length = 80 + random() % 1600;
        std::string line;
        while (line.size() < length)
            line += pieces[random() % std::size(pieces)];
        const std::size_t hidden = hidden_from(line);
        std::size_t reported = line.size();
        const Findings findings = lint(line + "\n");
        ASSERT_EQ(findings.more(), 0U);
        for (const Finding& f : findings.kept()) {
            if (f.message.find("never shows") != std::string::npos)
                reported = f.column - 1;
        }
        ASSERT_EQ(reported, hidden) << line;
    }
}

TEST(Lint, LinesGoToLineCannotReach)
{
    std::string text;
    for (int i = 0; i < 10001; ++i)
        text += "x\n";
    const Findings findings = lint(text);
    ASSERT_EQ(findings.count(), 1U);
    EXPECT_EQ(findings.kept()[0].line, 10000U);
    EXPECT_NE(findings.kept()[0].message.find("go to line"), std::string::npos);
}

// The first hundred are kept in the order of the document; the rest are counted.
TEST(Lint, KeepsTheFirstHundredFindings)
{
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "~1 ~22\n";
    const Findings findings = lint(text);
    ASSERT_EQ(findings.kept().size(), Findings::kept_at_most);
    EXPECT_EQ(findings.more(), 200U);
    EXPECT_EQ(findings.kept()[98].line, 50U);
    EXPECT_EQ(findings.kept()[98].column, 1U);
    EXPECT_EQ(findings.kept()[99].column, 4U);
}

} // namespace
} // namespace selfdoc

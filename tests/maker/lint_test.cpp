#include "maker/lint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builder/document_text.h"

namespace selfdoc {
namespace {

std::vector<Finding> lint(const std::string& text)
{
    const std::vector<std::uint8_t> input(text.begin(), text.end());
    const DocumentText document = normalize_document(input);
    EXPECT_TRUE(document.ok);
    return lint_document(document.lines);
}

std::string one_line(const std::vector<Finding>& findings)
{
    std::string text;
    for (const Finding& f : findings)
        text += std::to_string(f.line) + ":" + std::to_string(f.column) + " " + f.message + "\n";
    return text;
}

TEST(Lint, FindsMarkupThatIsAlmostSurelyNotMeant)
{
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
        std::size_t column;
        std::string message_part; // empty: no finding at all
    };
    const Case cases[] = {
        {"clean markup", "~1Ehead~07 body ~~ tilde ~#1 mark ~G ~ end\n", 0, 0, ""},
        {"tilde and one hex digit", "x\nsee ~1 here\n", 2, 5, "'~1' is no colour code"},
        {"lower-case digit", "~ax\n", 1, 1, "'~a' is no colour code"},
        {"mark that is no digit", "top ~#a\n", 1, 5, "F1-F10 reach only the digits"},
        {"mark with a tilde character", "~#~1E\n", 1, 1, "'~#~'"},
        {"mark before the line end", "end ~#\n", 1, 5, "jump mark at the end of the line"},
        {"invisible colour", "~11gone\n", 1, 1, "same foreground and background"},
        {"invisible bright", "~aAgone\n", 1, 1, "same foreground and background"},
        {"NUL byte", std::string("a\0b\n", 4), 1, 2, "NUL byte"},
        {"escaped tilde then digit", "~~1 is fine\n", 0, 0, ""},
    };
    for (const Case& c : cases) {
        const std::vector<Finding> findings = lint(c.text);
        if (c.message_part.empty()) {
            EXPECT_TRUE(findings.empty()) << c.name << ":\n" << one_line(findings);
            continue;
        }
        ASSERT_EQ(findings.size(), 1U) << c.name << ":\n" << one_line(findings);
        EXPECT_EQ(findings[0].line, c.line) << c.name;
        EXPECT_EQ(findings[0].column, c.column) << c.name;
        EXPECT_NE(findings[0].message.find(c.message_part), std::string::npos)
            << c.name << ": " << findings[0].message;
    }
}

TEST(Lint, TextBeyondTheSidewaysLimit)
{
    // From offset 1020 a row shows 80 glyphs: bytes up to 1099.
    EXPECT_TRUE(lint(std::string(1100, 'x') + "\n").empty());
    const std::vector<Finding> findings = lint(std::string(1101, 'x') + "\n");
    ASSERT_EQ(findings.size(), 1U);
    EXPECT_EQ(findings[0].column, 1101U);
    EXPECT_NE(findings[0].message.find("never shows"), std::string::npos);

    // Markup takes no column: 40 colour codes let 40 more glyphs show.
    std::string coded = std::string(1020, 'x');
    for (int i = 0; i < 40; ++i)
        coded += "~07y";
    coded += std::string(40, 'z');
    EXPECT_TRUE(lint(coded + "\n").empty()) << one_line(lint(coded + "\n"));

    // A jump mark far along brings the text behind it on screen.
    const std::string marked = std::string(1500, 'x') + "~#5" + std::string(70, 'y');
    EXPECT_TRUE(lint(marked + "\n").empty()) << one_line(lint(marked + "\n"));
}

TEST(Lint, LinesGoToLineCannotReach)
{
    std::string text;
    for (int i = 0; i < 10001; ++i)
        text += "x\n";
    const std::vector<Finding> findings = lint(text);
    ASSERT_EQ(findings.size(), 1U);
    EXPECT_EQ(findings[0].line, 10000U);
    EXPECT_NE(findings[0].message.find("go to line"), std::string::npos);
}

} // namespace
} // namespace selfdoc

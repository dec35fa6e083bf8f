#include "maker/pipeline/markdown_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "maker/pipeline/markdown_theme.h"
#include "maker/pipeline/markup_line.h"
#include "rules/code_page_437.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {
namespace {

const MarkdownTheme& theme = markdown_theme;

struct Laid {
    std::vector<std::string> lines;
    Findings findings;
};

Laid lay_out(const std::string& markdown)
{
    Laid laid;
    laid.lines = markdown_to_markup(markdown, laid.findings);
    return laid;
}

// One glyph of a line as drawn: its UTF-8 character and its colour.
struct Drawn {
    std::string glyph;
    std::uint8_t attribute = 0;
};

// A line drawn as the viewer draws it, from the attribute before; the
// attribute after is left in attribute.
std::vector<Drawn> draw(const std::string& line, std::uint8_t& attribute)
{
    std::vector<Drawn> drawn;
    for (std::size_t i = 0; i < line.size();) {
        const auto at = [&](std::size_t k) {
            return k < line.size() ? static_cast<std::uint8_t>(line[k]) : byte_cr;
        };
        const MarkupToken token = draw_token(at(i), at(i + 1), at(i + 2));
        if (token.kind == MarkupKind::colour_code) {
            attribute = token.value;
        } else if (token.kind == MarkupKind::glyph) {
            const std::size_t length = token.length == 2 ? 1 : character_length(line, i);
            drawn.push_back({token.length == 2 ? std::string("~") : line.substr(i, length), attribute});
            i += token.length == 2 ? 2 : length;
            continue;
        }
        i += token.length;
    }
    return drawn;
}

// The glyphs a line shows, trailing blanks dropped.
std::string shown(const std::string& line)
{
    std::uint8_t attribute = theme.paper;
    std::string text;
    for (const Drawn& d : draw(line, attribute))
        text += d.glyph;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::vector<std::string> shown(const std::vector<std::string>& lines)
{
    std::vector<std::string> texts;
    for (const std::string& line : lines)
        texts.push_back(shown(line));
    return texts;
}

std::size_t glyph_count(const std::string& line)
{
    std::uint8_t attribute = theme.paper;
    return draw(line, attribute).size();
}

// The colour of the first glyph of text in the last line that shows it.
std::uint8_t colour_of(const std::vector<std::string>& lines, const std::string& text)
{
    for (auto place_of_line = lines.rbegin(); place_of_line != lines.rend(); ++place_of_line) {
        const std::string& line = *place_of_line;
        std::uint8_t attribute = 0;
        const std::vector<Drawn> drawn = draw(line, attribute);
        std::string glyphs;
        for (const Drawn& d : drawn)
            glyphs += d.glyph;
        const auto place = glyphs.find(text);
        if (place == std::string::npos)
            continue;
        std::size_t bytes = 0;
        for (const Drawn& d : drawn) {
            if (bytes == place)
                return d.attribute;
            bytes += d.glyph.size();
        }
    }
    ADD_FAILURE() << "no " << text;
    return 0;
}

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(SELFDOC_PIPELINE_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(MarkdownLayout, ShowsEachConstructAsTheScreenCanShowIt)
{
    struct Case {
        const char* name;
        std::string markdown;
        std::vector<std::string> shown;
    };
    const std::string words = "word word word word word word word word word word word word word word word";
    const Case cases[] = {
        {"paragraph wrapped in the margins",
         words + " wrapped\nand joined",
         {"  " + words, "  wrapped and joined"}},
        {"inline syntax gone",
         "*em* **strong** `code` ~~gone~~ a ~ tilde",
         {"  em strong code gone a ~ tilde"}},
        {"hard break", "one  \ntwo\\\nthree", {"  one", "  two", "  three"}},
        {"code block kept with its indentation", "```\nif x:\n    y\n\n```", {"   if x:", "       y", ""}},
        {"indented code block", "    a\tb", {"   a   b"}},
        {"bullets and hanging indent",
         "- one\n- " + words + " more",
         {"  • one", "  • " + words, "    more"}},
        {"nested bullets", "- a\n  - b\n    - c", {"  • a", "    ∙ b", "      · c"}},
        {"numbered, the numbers aligned", "9. nine\n10. ten", {"   9. nine", "  10. ten"}},
        {"numbered from a start, with a paren", "3) three\n4) four", {"  3) three", "  4) four"}},
        {"loose list", "- a\n\n- b", {"  • a", "", "  • b"}},
        {"task list", "- [x] done\n- [ ] open", {"  [√] done", "  [ ] open"}},
        {"block quote with its bar", "> quoted\n>\n> more", {"  │ quoted", "  │", "  │ more"}},
        {"thematic break", "---", {"  " + std::string(76 * 3, ' ')}},
        {"image as its alt text", "![a logo](logo.png) and ![](x.png)", {"  a logo and image"}},
        {"table",
         "| a | b |\n|---|--:|\n| 1 | 22 |",
         {"  ┌───┬────┐", "  │ a │  b │", "  ╞═══╪════╡", "  │ 1 │ 22 │", "  └───┴────┘"}},
        {"HTML comment dropped", "<!-- hidden -->\n\ntext", {"  text"}},
        {"inline line break tag", "one<br>two<br />three", {"  one", "  two", "  three"}},
        {"line ends by reference", "a&#13;b&#10;c\td", {"  a b c d"}},
    };
    for (const Case& c : cases) {
        Laid laid = lay_out(c.markdown);
        std::vector<std::string> expected = c.shown;
        if (std::string(c.name) == "thematic break") {
            std::string rule = "  ";
            for (int i = 0; i < 76; ++i)
                rule += "─";
            expected = {rule};
        }
        EXPECT_EQ(shown(laid.lines), expected) << c.name;
    }
}

TEST(MarkdownLayout, GivesEachKindOfTextItsColour)
{
    const Laid laid = lay_out("# Head\n\n## Sub\n\n### Minor\n\n#### Least\n\n"
                              "plain *emph* **strong** `code` ~~gone~~ [link](http://x.org) ![alt](i.png)\n\n"
                              "```\nblock\n```\n\n- item\n\n> quote\n");
    struct Case {
        const char* text;
        std::uint8_t colour;
    };
    const Case cases[] = {
        {"Head", theme.chapter},        {"Sub", theme.section},   {"Minor", theme.subsection},
        {"Least", theme.minor_heading}, {"plain", theme.paper},   {"emph", theme.emphasis},
        {"strong", theme.strong},       {"code", theme.code},     {"gone", theme.strikethrough},
        {"link", theme.link},           {"[1]", theme.reference}, {"alt", theme.image},
        {"block", theme.code_block},    {"•", theme.marker},      {"│", theme.quote_bar},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colour_of(laid.lines, c.text), c.colour) << c.text;
}

TEST(MarkdownLayout, MarksHeadingsByLevelAndListsThemWithTheirLineNumbers)
{
    const Laid laid = lay_out("# One\n\ntext\n\n## Two\n\n### Three\n\n#### Four\n\n# Five\n");
    const std::vector<std::string> contents{"  Contents",  "",       "  One", "    Two",
                                            "      Three", "  Five", ""};
    const std::vector<std::string> top(laid.lines.begin(), laid.lines.begin() + 7);
    std::vector<std::string> entries;
    for (const std::string& text : shown(top))
        entries.push_back(text.substr(0, text.find(" .")));
    EXPECT_EQ(entries, contents);
    // Each entry's number is the line of its heading, which carries the mark.
    const std::pair<const char*, char> headings[] = {
        {"One", '1'}, {"Two", '2'}, {"Three", '3'}, {"Five", '1'}};
    for (std::size_t i = 0; i < std::size(headings); ++i) {
        const std::string entry = shown(laid.lines[2 + i]);
        const std::size_t number = std::stoul(entry.substr(entry.find_last_of(' ') + 1));
        ASSERT_LT(number, laid.lines.size() + 1);
        const std::string& line = laid.lines[number - 1];
        EXPECT_EQ(line.substr(0, 3), std::string("~#") + headings[i].second) << line;
        EXPECT_TRUE(shown(line).starts_with(std::string("  ") + headings[i].first + (i == 2 ? " ─" : "")))
            << line;
    }
    for (const std::string& line : laid.lines)
        if (shown(line).find("Four") != std::string::npos)
            EXPECT_NE(line.substr(0, 2), "~#");
}

TEST(MarkdownLayout, NumbersLinksAndCollectsTheirAddressesAtTheEnd)
{
    // A place in the document and an address that is its own text need no number.
    const Laid laid = lay_out("[one](http://a.org) [two](http://b.org) [again](http://a.org)\n\n"
                              "[here](#part) <http://c.org> www.d.org [mail](mailto:me@e.org)\n");
    const std::vector<std::string> texts = shown(laid.lines);
    EXPECT_EQ(texts[0], "  one[1] two[2] again[1]");
    EXPECT_EQ(texts[2], "  here http://c.org www.d.org mail[3]");
    const std::vector<std::string> end(texts.end() - 5, texts.end());
    const std::vector<std::string> expected{"  Links", "", "  [1] http://a.org", "  [2] http://b.org",
                                            "  [3] mailto:me@e.org"};
    EXPECT_EQ(end, expected);
    EXPECT_TRUE(laid.lines[laid.lines.size() - 5].starts_with("~#1"));

    // An address too long for the screen goes on under itself.
    const std::string address = "https://example.org/" + std::string(100, 'a');
    const std::vector<std::string> long_one = shown(lay_out("[x](" + address + ")\n").lines);
    const std::vector<std::string> wrapped{"  [1] " + address.substr(0, 72), "      " + address.substr(72)};
    EXPECT_EQ(std::vector<std::string>(long_one.end() - 2, long_one.end()), wrapped);
}

TEST(MarkdownLayout, ShowsRawHtmlAsTextAndSaysWhere)
{
    const Laid laid = lay_out("text\n\n<div align=\"center\">\n  <b>x</b>\n</div>\n\na <span>b</span>\n");
    const std::vector<std::string> expected{"  text",    "", "   <div align=\"center\">", "     <b>x</b>",
                                            "   </div>", "", "  a <span>b</span>"};
    EXPECT_EQ(shown(laid.lines), expected);
    ASSERT_EQ(laid.findings.count(), 3U);
    EXPECT_EQ(laid.findings.kept()[0].line, 3U);
    EXPECT_EQ(laid.findings.kept()[1].line, 7U);
    EXPECT_EQ(laid.findings.kept()[1].column, 3U);
    EXPECT_NE(laid.findings.kept()[0].message.find("raw HTML"), std::string::npos);
}

TEST(MarkdownLayout, WrapsCellsOfATableTooWideForTheScreen)
{
    std::string long_cell;
    for (int i = 0; i < 30; ++i)
        long_cell += "cell ";
    const Laid laid = lay_out("| name | text | more |\n|---|---|---|\n| a | " + long_cell + " | " +
                              long_cell + " |\n| b | c | d |\n");
    std::size_t widest = 0;
    for (const std::string& line : laid.lines)
        widest = std::max(widest, glyph_count(line));
    EXPECT_EQ(widest, 78U);
    const std::vector<std::string> texts = shown(laid.lines);
    EXPECT_GT(texts.size(), 8U);
    // Rows are ruled apart once a cell wraps.
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("├") != std::string::npos; }),
              1);
    EXPECT_TRUE(texts.back().find("└") != std::string::npos);
}

TEST(MarkdownLayout, NestingThousandsDeepIsShownAtADepthThatFits)
{
    for (const std::string& markdown : {std::string(100000, '>') + " deep\n", [] {
                                            std::string list;
                                            for (int i = 0; i < 20000; ++i)
                                                list += "- ";
                                            return list + "deep\n";
                                        }()}) {
        const Laid laid = lay_out(markdown);
        ASSERT_EQ(laid.findings.count(), 1U);
        EXPECT_NE(laid.findings.kept()[0].message.find("deeper than 32 levels"), std::string::npos);
        std::size_t widest = 0;
        for (const std::string& line : laid.lines)
            widest = std::max(widest, glyph_count(line));
        EXPECT_LT(widest, 200U);
        EXPECT_NE(shown(laid.lines.back()).find("deep"), std::string::npos);
    }
}

TEST(MarkdownLayout, WhatTheParserWritesItselfGetsAGlyphToo)
{
    // A NUL becomes the replacement character, a reference any character.
    TextLines text;
    text.lines = {std::u32string(U"a") + U'\0' + U"b &#x2603; &#0; &copy;"};
    Findings findings;
    read_markdown(text, findings);
    for (const std::u32string& line : text.lines)
        for (const char32_t c : line) {
            std::uint8_t byte = 0;
            EXPECT_TRUE(c < 0x20 || glyph_byte(c, byte)) << static_cast<std::uint32_t>(c);
        }
    EXPECT_EQ(findings.count(), 3U);
}

TEST(MarkdownLayout, EveryLineDrawsTheSameAloneAsInTurn)
{
    // Each line opens with its own colour (after a mark at its first byte)
    // and leaves the page's colour, so that the window's blank cells and
    // the next line do not depend on what was drawn before.
    const Laid laid = lay_out(fixture("README.md"));
    ASSERT_FALSE(laid.lines.empty());
    EXPECT_TRUE(laid.lines[0].starts_with("~17")) << laid.lines[0];
    for (const std::string& line : laid.lines) {
        if (glyph_count(line) == 0)
            continue;
        const std::size_t start = line.starts_with("~#") ? 3 : 0;
        EXPECT_EQ(line[start], '~') << line;
        EXPECT_TRUE(is_hex_digit(static_cast<std::uint8_t>(line[start + 1]))) << line;
        std::uint8_t attribute = 0x4F;
        draw(line, attribute);
        EXPECT_EQ(attribute, theme.paper) << line;
        EXPECT_LE(glyph_count(line), 80U) << line;
    }
}

} // namespace
} // namespace selfdoc

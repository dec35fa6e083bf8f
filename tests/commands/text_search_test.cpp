#include "commands/text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "commands/line_scan.h"
#include "support/command_keys.h"
#include "support/screen_dump.h"
#include "support/test_pc.h"

namespace selfdoc {
namespace {

using test::TestViewer;
namespace key = test::command_keys;

void set_search(Viewer& viewer, const std::string& stored, std::uint16_t length)
{
    viewer.search_field.places.fill(0);
    for (std::size_t i = 0; i < stored.size(); ++i)
        viewer.search_field.places[i] = static_cast<std::uint8_t>(stored[i]);
    viewer.search_length = length;
}

TEST(MatchInLine, Rules)
{
    struct Case {
        const char* what;
        std::string line;
        std::string stored; // as the field holds it
        std::uint16_t length;
        std::uint16_t start;
        bool found;
    };
    const Case cases[] = {
        {"capitals in the line", "xxABCxx", "ABC", 3, 0, true},
        {"small letters in the line fold", "xxaBcxx", "ABC", 3, 0, true},
        {"from the start position only", "xxABCxx", "ABC", 3, 3, false},
        {"a failed attempt resumes after its first byte", "AAAB", "AAB", 3, 0, true},
        {"a CR inside an attempt ends the line", "xABC", "ABCD", 4, 0, false},
        {"one character", "..q..", "Q", 1, 0, true},
        {"a stale length compares only that many", "AXX", "ABC", 1, 0, true},
        {"high bytes never equal a letter", "\xC5\xE5", "E", 1, 0, false},
        {"high bytes compare unchanged", "x\xE5y", "\xE5Y", 2, 0, true},
        {"a small letter in the string matches nothing", "abc", "abc", 3, 0, false},
        {"an empty string seeks NUL", "abc", "", 0, 0, false},
        {"which a line can hold", std::string("a\0b", 3), "", 0, 0, true},
        {"colour codes are text", "red ~4Fhere", "~4F", 3, 0, true},
        {"markup breaks a word", "A~1EB", "AB", 2, 0, false},
        {"one tilde finds an escaped tilde", "a ~~ b", "~", 1, 0, true},
        {"two tildes find it too", "a ~~ b", "~~", 2, 0, true},
        {"a jump mark is text", "see ~#3here", "~#3", 3, 0, true},
    };
    for (const Case& c : cases) {
        TestViewer t(c.line + "\nnext line ABC AB ~~\n");
        set_search(t.viewer(), c.stored, c.length);
        const auto from = static_cast<Address>(t.block().line_start(0) + c.start);
        EXPECT_EQ(match_in_line(t.viewer(), from), c.found) << c.what;
    }
}

using Visit = std::pair<int, int>; // line, byte within it

std::vector<Visit> visits(TestViewer& t, std::int16_t start_line, std::uint16_t start_position)
{
    std::vector<Visit> seen;
    const DocumentBlock& block = t.block();
    scan_lines(block, start_line, start_position, [&](std::int16_t line, Address from) {
        seen.emplace_back(line, from - block.line_start(line));
        return false;
    });
    return seen;
}

TEST(ScanOrder, StartingLineForwardPassThenWrapPass)
{
    // Five lines and the end-of-file line.
    TestViewer t("zero\none\ntwo\nthree\nfour\n");
    EXPECT_EQ(visits(t, 2, 1), (std::vector<Visit>{{2, 1}, {3, 0}, {4, 0}, {5, 0}, {0, 0}, {1, 0}, {2, 0}}));
    // A start at or past the line's end: the starting line comes only in the wrap pass.
    EXPECT_EQ(visits(t, 1, 3), (std::vector<Visit>{{2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 0}, {1, 0}}));
    EXPECT_EQ(visits(t, 5, 1), (std::vector<Visit>{{5, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    // No such line: every line once, from line 0.
    const std::vector<Visit> whole{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    EXPECT_EQ(visits(t, 6, 0), whole);
    EXPECT_EQ(visits(t, -1, 0), whole);

    // The first line the test accepts ends the scan.
    int calls = 0;
    const std::int16_t hit = scan_lines(t.block(), 3, 0, [&](std::int16_t line, Address) {
        ++calls;
        return line == 1;
    });
    EXPECT_EQ(hit, 1);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(scan_lines(t.block(), 3, 0, [](std::int16_t, Address) { return false; }), no_line);
}

std::vector<Key> then(std::vector<Key> first, const std::vector<Key>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::string field_text(const Viewer& viewer)
{
    return std::string(reinterpret_cast<const char*>(viewer.search_field.places.data()),
                       text_length(viewer.search_field));
}

// Forty lines; "needle" in lines 5 (at byte 0), 12 (at byte 4) and 30.
std::string haystack()
{
    std::string text;
    for (int i = 0; i < 40; ++i) {
        if (i == 5)
            text += "needle first in line 5\n";
        else if (i == 12)
            text += "the Needle in line 12\n";
        else if (i == 30)
            text += "line 30 has a NEEDLE too\n";
        else
            text += "plain line " + std::to_string(i) + "\n";
    }
    return text;
}

TEST(FindText, LettersMatchWithoutRegardToCase)
{
    for (const char* typed : {"needle", "NEEDLE", "nEeDlE"}) {
        TestViewer t(haystack());
        t.start(key::prompted(key::find, typed));
        EXPECT_EQ(t.block().top_line(), 5) << typed;
        EXPECT_EQ(field_text(t.viewer()), "NEEDLE");
        EXPECT_EQ(t.viewer().search_length, 6);
    }
}

TEST(FindText, ScanOrderFromTheView)
{
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::int16_t top_line;
    };
    const Case cases[] = {
        {"F again on a hit at byte 0 moves on", {key::find, key::enter}, 12},
        {"F again on a hit at byte 4 stays", {key::find, key::enter, key::find, key::enter}, 12},
        {"C moves on", {key::cont, key::cont}, 30},
        {"C wraps to line 0 onwards", {key::cont, key::cont, key::cont}, 5},
        {"F below the last hit wraps to the lines above",
         then(key::prompted(key::go_to, "32"), {key::find, key::enter}), 5},
        {"the top line is scanned from byte 1",
         then(key::prompted(key::go_to, "11"), key::prompted(key::find, "plain line 1")), 11},
        {"a hit at byte 0 of the top line comes in the wrap pass",
         then(key::prompted(key::go_to, "11"), key::prompted(key::find, "plain line 10")), 10},
    };
    for (const Case& c : cases) {
        TestViewer t(haystack());
        t.start(key::prompted(key::find, "needle"));
        ASSERT_EQ(t.block().top_line(), 5);
        t.type(c.keys);
        EXPECT_EQ(t.block().top_line(), c.top_line) << c.what;
    }
}

TEST(FindText, SidewaysViewScansTheTopLineFromTheOffset)
{
    // "word" at bytes 35 of line 0 and 0 of line 1.
    TestViewer t("the word is here and later we find word again\nword\n");
    t.start({key::right});
    t.type(key::prompted(key::find, "word"));
    EXPECT_EQ(t.block().top_line(), 0);
    EXPECT_EQ(t.block().column_offset(), 0);
    t.type({key::right, key::right});
    t.type({key::find, key::enter});
    EXPECT_EQ(t.block().top_line(), 1);
    EXPECT_EQ(t.block().column_offset(), 0);
}

TEST(FindText, HitNearTheEndIsNotClamped)
{
    TestViewer t(test::numbered_lines(50) + "the very end\n");
    t.start({key::right});
    t.type(key::prompted(key::find, "very end"));
    EXPECT_EQ(t.block().top_line(), 50);
    EXPECT_EQ(t.block().column_offset(), 0);
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "find_hit_at_the_end"), "");
    EXPECT_EQ(t.row_trimmed(1), "the very end");
    EXPECT_EQ(t.row_trimmed(2), "");
}

TEST(FindText, AbandonedPromptsChangeNothing)
{
    const std::string full(63, 'l');
    struct Case {
        const char* what;
        std::vector<Key> keys;
        const char* field_after;
    };
    const Case cases[] = {
        {"Esc", {key::find, key::typed("line 3")[0], key::esc}, ""},
        {"empty field", {key::find, key::home, key::enter}, ""},
        {"all 63 places filled", key::prompted(key::find, full), full.c_str()},
    };
    for (const Case& c : cases) {
        TestViewer t(test::numbered_lines(60));
        t.start(key::prompted(key::find, "line 40"));
        ASSERT_EQ(t.block().top_line(), 39);
        t.type({key::right});
        t.type(c.keys);
        EXPECT_EQ(t.block().top_line(), 39) << c.what;
        EXPECT_EQ(t.block().column_offset(), 20) << c.what;
        EXPECT_EQ(t.viewer().search_length, 7) << c.what;
        // A full field keeps its text as typed, not in capitals.
        EXPECT_EQ(field_text(t.viewer()), c.field_after) << c.what;
    }
}

TEST(FindText, SixtyTwoCharactersAreSearched)
{
    const std::string long_line(62, 'w');
    TestViewer t(test::numbered_lines(30) + long_line + "\n");
    t.start(key::prompted(key::find, long_line));
    EXPECT_EQ(t.block().top_line(), 30);
    EXPECT_EQ(t.viewer().search_length, 62);
}

TEST(ContinueFind, EmptyStringAndLastLine)
{
    TestViewer t(haystack());
    // Before any find: the string is empty and nothing holds a NUL.
    t.start({key::page_down});
    const std::int16_t paged = t.block().top_line();
    t.type({key::cont});
    EXPECT_EQ(t.block().top_line(), paged);

    // After Esc the field is empty, the length stale: still nothing found.
    t.type(key::prompted(key::find, "needle"));
    t.type({key::find, key::esc, key::cont});
    EXPECT_EQ(t.block().top_line(), 30);

    // From the end-of-file line C scans the whole document from line 0.
    TestViewer u(haystack());
    u.start(key::prompted(key::go_to, "41"));
    ASSERT_EQ(u.block().top_line(), 40);
    u.type(key::prompted(key::find, "plain line 0"));
    EXPECT_EQ(u.block().top_line(), 0);
    u.type(key::prompted(key::go_to, "41"));
    u.type({key::cont});
    EXPECT_EQ(u.block().top_line(), 0);
}

TEST(FindText, PromptShowsThePreviousStringInCapitals)
{
    TestViewer t(haystack());
    t.start(key::prompted(key::find, "Needle"));
    t.type({key::find}); // the keys run out at the prompt
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "find_prompt"), "");
    EXPECT_EQ(t.row_text(24).substr(0, 15), "Enter string:  ");
    EXPECT_EQ(t.row_text(24).substr(15, 7), "NEEDLE ");
    EXPECT_EQ(t.attr(24, 14), 0x0F);
    EXPECT_EQ(t.attr(24, 15), 0x70);
    EXPECT_EQ(t.attr(24, 77), 0x70);
    EXPECT_EQ(t.attr(24, 78), 0x0F);
    EXPECT_EQ(t.pc().read_cursor().column, 15);
    // The prompt did not scroll the screen.
    EXPECT_EQ(t.row_trimmed(1), "needle first in line 5");
}

} // namespace
} // namespace selfdoc

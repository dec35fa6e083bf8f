// The two layouts agree: random documents that fit the classic room, packed
// once in each layout, run by random key scripts of every command, prompt
// and editing key; after every key every cell and the cursor are the same,
// and so is what print writes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chain/command_chain.h"
#include "console/memory/memory_pc.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/document_text.h"
#include "state/viewer.h"
#include "support/command_keys.h"
#include "support/test_pc.h"

namespace selfdoc {
namespace {

namespace key = test::command_keys;

// A piece of a line: text, markup, glyphs above 0x7F, digits for marks.
std::string random_piece(std::mt19937& rng)
{
    static const char* const pieces[] = {"alpha",   "Beta", "gamma ",  " ",      "  ",    "x",
                                         "~1E",     "~70",  "~#1",     "~#5",    "~#0",   "~~",
                                         "~",       "#",    "12",      "\xB0",   "\xC4",  "~#",
                                         "ab~#2cd", "~~#3", "The End", "findme", "FindMe"};
    return pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(rng)];
}

std::string random_document(std::mt19937& rng, int lines)
{
    std::string text;
    std::uniform_int_distribution<int> pieces(0, 14);
    std::uniform_int_distribution<int> chance(0, 99);
    for (int line = 0; line < lines; ++line) {
        const int count = chance(rng) < 3 ? 400 : pieces(rng);
        for (int i = 0; i < count; ++i)
            text += random_piece(rng);
        text += '\n';
    }
    return text;
}

// Many short lines, more than the four digits of the classic line places.
std::string many_lines(std::mt19937& rng)
{
    std::string text;
    std::uniform_int_distribution<int> chance(0, 99);
    for (int line = 0; line < 11000; ++line)
        text += chance(rng) < 2 ? "~#7x\n" : chance(rng) < 50 ? "a\n" : "\n";
    return text;
}

std::vector<Key> typed_digits(std::mt19937& rng, int line_count)
{
    const int number = std::uniform_int_distribution<int>(0, line_count + 3)(rng);
    std::string text = std::to_string(number);
    if (rng() % 8 == 0)
        text = " " + text;
    if (rng() % 10 == 0)
        text += "x";
    return key::typed(text);
}

// One step of a reader: a command, or a prompt filled in and ended.
void add_step(std::mt19937& rng, std::vector<Key>& keys, int line_count, bool go_to_line)
{
    using test::keys::ctrl_home;
    static const Key moves[] = {test::keys::left, test::keys::right,   test::keys::home,
                                test::keys::end,  test::keys::page_up, test::keys::page_down,
                                test::keys::up,   test::keys::down,    key::cont};
    static const Key editing[] = {Key{0x53, 0},     test::keys::left, test::keys::right, Key{0x52, 0},
                                  test::keys::home, test::keys::end,  Key{0x0E, 0x08},   ctrl_home};
    const auto pick = [&](auto& table) {
        return table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(rng)];
    };
    const auto edit_a_little = [&] {
        for (int n = static_cast<int>(rng() % 3); n > 0; --n)
            keys.push_back(pick(editing));
    };
    const auto end_prompt = [&] { keys.push_back(rng() % 6 == 0 ? test::keys::esc : test::keys::enter); };
    switch (rng() % 10) {
    case 0: {
        keys.push_back(key::find);
        static const char* const words[] = {"findme", "e", "~#", "~~", "zzz", "\xB0", "alpha beta", "1"};
        const auto word = key::typed(pick(words));
        keys.insert(keys.end(), word.begin(), word.end());
        edit_a_little();
        end_prompt();
        break;
    }
    case 1:
        if (go_to_line) {
            keys.push_back(key::go_to);
            const auto digits = typed_digits(rng, line_count);
            keys.insert(keys.end(), digits.begin(), digits.end());
            edit_a_little();
            end_prompt();
        }
        break;
    case 2:
        keys.push_back(key::function_key(static_cast<char>('0' + rng() % 10)));
        break;
    case 3:
        if (rng() % 4 == 0) {
            keys.push_back(key::print);
            const auto name = key::typed(rng() % 2 == 0 ? "OUT" : "LPT1");
            keys.insert(keys.end(), name.begin(), name.end());
            end_prompt();
        }
        break;
    default:
        keys.push_back(pick(moves));
        break;
    }
}

// One layout's viewer over its own image of the document.
template <typename Words> class LayoutRun {
public:
    explicit LayoutRun(std::vector<std::uint8_t> bytes, std::size_t segment_bytes)
        : m_bytes(std::move(bytes)), m_segment(make_segment(segment_bytes)), m_viewer(m_segment, m_pc)
    {
        start_viewer(m_viewer);
    }

    void press(Key key) { press_key(m_viewer, key); }
    [[nodiscard]] const MemoryPc& pc() const { return m_pc; }

private:
    BasicSegment<Words> make_segment(std::size_t segment_bytes)
    {
        m_bytes.resize(segment_bytes, 0);
        if constexpr (Words::sized_segment)
            return BasicSegment<Words>(m_bytes.data(), segment_bytes);
        else
            return BasicSegment<Words>(m_bytes.data());
    }

    std::vector<std::uint8_t> m_bytes;
    MemoryPc m_pc;
    BasicSegment<Words> m_segment;
    BasicViewer<Words> m_viewer;
};

::testing::AssertionResult same_screen(const MemoryPc& classic, const MemoryPc& large)
{
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column) {
            if (!(classic.screen().cell(row, column) == large.screen().cell(row, column)))
                return ::testing::AssertionFailure() << "row " << row << ", column " << column << " differs";
        }
    }
    const CursorPosition a = classic.screen().cursor();
    const CursorPosition b = large.screen().cursor();
    if (a.row != b.row || a.column != b.column)
        return ::testing::AssertionFailure() << "the cursor differs";
    return ::testing::AssertionSuccess();
}

void compare_layouts(const std::string& document, std::mt19937& rng, int steps)
{
    const auto lines =
        normalize_document({reinterpret_cast<const std::uint8_t*>(document.data()), document.size()});
    ASSERT_TRUE(lines.ok());
    const std::vector<std::uint8_t> title{'T', 'i', 't', 'l', 'e'};
    SegmentImage classic_image{};
    ASSERT_TRUE(build_segment(lines.value(), title, classic_image).ok()) << "the document must fit";
    const auto large_image = build_large_segment(lines.value(), title);
    ASSERT_TRUE(large_image.ok());

    LayoutRun<ClassicWords> classic({classic_image.begin(), classic_image.end()}, segment_size);
    LayoutRun<LargeWords> large(large_image.value(), large_segment_size(large_image.value().size()));
    ASSERT_TRUE(same_screen(classic.pc(), large.pc())) << "the first screen";

    const int line_count = static_cast<int>(std::count(document.begin(), document.end(), '\n')) + 1;
    std::vector<Key> keys;
    while (static_cast<int>(keys.size()) < steps)
        add_step(rng, keys, line_count, line_count <= 9999);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        classic.press(keys[k]);
        large.press(keys[k]);
        ASSERT_TRUE(same_screen(classic.pc(), large.pc())) << "after key " << k << " of " << keys.size();
    }
    EXPECT_EQ(classic.pc().files(), large.pc().files());
}

TEST(LayoutsAgree, RandomDocumentsAndKeyScripts)
{
    std::mt19937 rng(2412);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int lines = std::uniform_int_distribution<int>(0, 260)(rng);
        compare_layouts(random_document(rng, lines), rng, 150);
        if (HasFatalFailure())
            return;
    }
}

TEST(LayoutsAgree, MoreThanNineThousandNineHundredNinetyNineLines)
{
    std::mt19937 rng(24);
    for (int round = 0; round < 3; ++round)
        compare_layouts(many_lines(rng), rng, 200);
}

} // namespace
} // namespace selfdoc

// What only the large layout has: documents far past the classic room, the
// go-to-line field that takes as many digits as the last line needs, and
// print in pieces.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chain/command_chain.h"
#include "console/memory/memory_pc.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/document_text.h"
#include "rules/end_of_file_line.h"
#include "state/viewer.h"
#include "support/command_keys.h"
#include "support/test_pc.h"

namespace selfdoc {
namespace {

namespace key = test::command_keys;

class LargeViewerRun {
public:
    explicit LargeViewerRun(const std::string& document)
    {
        const auto lines =
            normalize_document({reinterpret_cast<const std::uint8_t*>(document.data()), document.size()});
        const std::vector<std::uint8_t> title{'B', 'i', 'g'};
        auto image = build_large_segment(lines.value(), title);
        m_bytes = std::move(image.value());
        const std::size_t size = large_segment_size(m_bytes.size());
        m_bytes.resize(size, 0);
        m_segment = std::make_unique<LargeSegment>(m_bytes.data(), size);
        m_viewer = std::make_unique<LargeViewer>(*m_segment, m_pc);
        start_viewer(*m_viewer);
    }

    void type(const std::vector<Key>& keys)
    {
        for (const Key k : keys)
            press_key(*m_viewer, k);
    }
    LargeDocumentBlock& block() { return m_viewer->block; }
    MemoryPc& pc() { return m_pc; }
    [[nodiscard]] std::string row(int row) const
    {
        std::string text;
        for (int column = 0; column < screen_columns; ++column)
            text.push_back(static_cast<char>(m_pc.screen().cell(row, column).character));
        return text;
    }

private:
    std::vector<std::uint8_t> m_bytes;
    MemoryPc m_pc;
    std::unique_ptr<LargeSegment> m_segment;
    std::unique_ptr<LargeViewer> m_viewer;
};

// 123,456 lines "line N", a jump mark near the end, one line saying first.
std::string long_document()
{
    std::string text = "first\n";
    for (int n = 2; n <= 123456; ++n)
        text += n == 123400 ? "end ~#5mark\n" : "line " + std::to_string(n) + "\n";
    return text;
}

TEST(LargeLayout, MovesSearchesAndMarksPastTheClassicRoom)
{
    LargeViewerRun run(long_document());
    EXPECT_EQ(run.block().line_count(), 123457);

    run.type({test::keys::end});
    EXPECT_EQ(run.block().top_line(), 123457 - 24);
    EXPECT_EQ(run.row(23).substr(0, 11), "line 123456");
    EXPECT_EQ(run.row(24).substr(59), "End,Row=123434Col=001");

    // A search from the last page wraps round to the first line.
    run.type(key::prompted(key::find, "FIRST"));
    EXPECT_EQ(run.block().top_line(), 0);
    // F5 from the top finds the mark near the end.
    run.type({key::function_key('5')});
    EXPECT_EQ(run.block().top_line(), 123399);
    EXPECT_EQ(run.block().column_offset(), 4);
    EXPECT_EQ(run.row(1).substr(0, 5), "mark ");
}

TEST(LargeLayout, GoToLineTakesTheDigitsOfTheLastLine)
{
    LargeViewerRun run(long_document());
    run.type({key::go_to});
    // Six places for 123,457 lines, from column 19, in the field attribute.
    for (int column = 19; column < 25; ++column)
        EXPECT_EQ(run.pc().screen().cell(24, column).attribute, 0x70) << column;
    EXPECT_NE(run.pc().screen().cell(24, 25).attribute, 0x70);
    run.type(key::typed("123457"));
    run.type({key::enter});
    EXPECT_EQ(run.block().top_line(), 123456);
    // A seventh digit has no place: 1234567 goes to line 123456.
    run.type(key::prompted(key::go_to, "1234567"));
    EXPECT_EQ(run.block().top_line(), 123455);
    // A number past the last line changes nothing.
    run.type(key::prompted(key::go_to, "200000"));
    EXPECT_EQ(run.block().top_line(), 123455);
    run.type(key::prompted(key::go_to, "     5"));
    EXPECT_EQ(run.block().top_line(), 4);

    // A document of up to 9,999 lines keeps the four places.
    LargeViewerRun small(test::numbered_lines(9998));
    small.type({key::go_to});
    EXPECT_EQ(small.pc().screen().cell(24, 22).attribute, 0x70);
    EXPECT_NE(small.pc().screen().cell(24, 23).attribute, 0x70);
}

TEST(LargeLayout, PrintWritesTheWholeDocumentInPieces)
{
    const std::string document = test::numbered_lines(20000);
    LargeViewerRun run(document);
    run.type(key::prompted(key::print, "OUT"));
    ASSERT_EQ(run.pc().files().count("OUT"), 1U);
    std::string expected;
    for (const char c : document) {
        if (c == '\n')
            expected += '\r';
        expected += c;
    }
    if (!document.empty() && document.back() != '\n')
        expected += "\r\n";
    expected.append(reinterpret_cast<const char*>(end_of_file_line_bytes), sizeof end_of_file_line_bytes);
    const auto& printed = run.pc().files().at("OUT");
    EXPECT_GT(printed.size(), std::size_t{0xFFFF});
    EXPECT_EQ(std::string(printed.begin(), printed.end()), expected);
}

} // namespace
} // namespace selfdoc

// The core finds the title row and the block where the segment's layout
// says, not at the host viewer's fixed places: the DOS program's block lies
// behind its code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chain/command_chain.h"
#include "console/memory/memory_pc.h"
#include "maker/codec/block_builder.h"
#include "state/viewer.h"

namespace selfdoc {
namespace {

PcScreen run_viewer(SegmentLayout layout, const std::vector<Key>& keys)
{
    std::string text = "~1EA title line with colour\r\n";
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i + 2) + (i % 7 == 0 ? " ~#3mark" : "") + "\r\n";
    const std::vector<std::uint8_t> lines(text.begin(), text.end());
    const std::string title = "layout";
    auto image = std::make_unique<SegmentImage>();
    EXPECT_TRUE(
        build_segment(lines, std::vector<std::uint8_t>(title.begin(), title.end()), *image, layout).ok());
    MemoryPc pc;
    pc.push_keys(keys);
    Segment segment(image->data(), layout);
    Viewer viewer(segment, pc);
    run_viewer(viewer);
    return pc.screen();
}

TEST(MovedLayout, AMovedBlockShowsTheSameScreens)
{
    const SegmentLayout moved{0x2A00, 0x2A50};
    const std::vector<std::vector<Key>> scripts = {
        {},
        {{0x51, 0}, {0x48, 0}},            // PgDn, Up
        {{0x3D, 0}, {0x4D, 0}},            // F3, Right
        {{0x47, 0}, {0x4F, 0}, {0x49, 0}}, // Home, End, PgUp
    };
    for (const auto& keys : scripts) {
        const PcScreen fixed = run_viewer(SegmentLayout{}, keys);
        const PcScreen elsewhere = run_viewer(moved, keys);
        EXPECT_EQ(fixed.cells(), elsewhere.cells()) << keys.size() << " keys";
    }
}

TEST(MovedLayout, TheBlockIsBuiltWhereTheLayoutSays)
{
    const SegmentLayout moved{0x3000, 0x3100};
    const std::vector<std::uint8_t> lines{'a', '\r', '\n'};
    SegmentImage image{};
    ASSERT_TRUE(build_segment(lines, {}, image, moved).ok());
    Segment segment(image.data(), moved);
    const DocumentBlock block(segment);
    EXPECT_EQ(block.document_length(), 3 + 11);
    EXPECT_EQ(block.line_count(), 2);
    EXPECT_EQ(block.line_table_address(), 0x310C + 14);
    EXPECT_EQ(block.line_start(0), 0x310C);
    EXPECT_EQ(image[0x310C], 'a');
    EXPECT_EQ(image[0x3001], ' ');
    EXPECT_EQ(measure_block(lines, moved).room, block_limit - 0x3100);
}

} // namespace
} // namespace selfdoc

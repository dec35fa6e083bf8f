#include "maker/dos_program.h"

#include <gtest/gtest.h>

#include <vector>

namespace selfdoc {
namespace {

std::uint16_t header_word(const MzHeader& header, std::size_t offset)
{
    return static_cast<std::uint16_t>(header[offset] | (header[offset + 1] << 8));
}

TEST(MzHeader, FieldsFollowFromTheLoadModuleLength)
{
    struct Case {
        std::size_t module;
        std::uint16_t last_page, pages, min_extra;
    };
    const Case cases[] = {
        {47141, 101, 93, 1149},   // 47,205 bytes of file; 2,947 paragraphs of module
        {448, 0, 1, 0x1000 - 28}, // a file of exactly one page
        {449, 1, 2, 0x1000 - 29},
    };
    for (const Case& c : cases) {
        const MzHeader header = mz_header(c.module);
        EXPECT_EQ(header[0], 'M');
        EXPECT_EQ(header[1], 'Z');
        EXPECT_EQ(header_word(header, 0x02), c.last_page) << c.module;
        EXPECT_EQ(header_word(header, 0x04), c.pages) << c.module;
        EXPECT_EQ(header_word(header, 0x0A), c.min_extra) << c.module;
    }
    const MzHeader header = mz_header(47141);
    const std::uint16_t fixed[][2] = {{0x06, 0},      {0x08, 4}, {0x0C, 0xFFFF}, {0x0E, 0xFFF0},
                                      {0x10, 0xFFFE}, {0x12, 0}, {0x14, 0x0100}, {0x16, 0xFFF0},
                                      {0x18, 0x0040}, {0x1A, 0}};
    for (const auto& [offset, value] : fixed)
        EXPECT_EQ(header_word(header, offset), value) << offset;
    for (std::size_t i = 0x1C; i < mz_header_length; ++i)
        EXPECT_EQ(header[i], 0) << i;
}

TEST(DosLayout, IsReadFromTheRecordAndCheckedAgainstTheSize)
{
    std::vector<std::uint8_t> module(0x1000 - image_address, 0);
    const std::size_t record = dos_layout_address - image_address;
    auto put = [&](std::size_t at, std::uint16_t value) {
        module[at] = static_cast<std::uint8_t>(value & 0xFF);
        module[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    put(record, 0x1000 - 80);
    put(record + 2, 0x1000);
    SegmentLayout layout;
    std::string reason;
    ASSERT_TRUE(read_dos_layout(module, layout, reason)) << reason;
    EXPECT_EQ(layout.title_line, 0x1000 - 80);
    EXPECT_EQ(layout.block, 0x1000);
    EXPECT_EQ(layout.text(), 0x100C);

    put(record + 2, 0x0FFF); // a block that does not begin right behind the module
    EXPECT_FALSE(read_dos_layout(module, layout, reason));
    EXPECT_FALSE(read_dos_layout(std::vector<std::uint8_t>(8, 0), layout, reason));
}

} // namespace
} // namespace selfdoc

#include "maker/codec/packed_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "maker/base/little_endian.h"
#include "state/document_block.h"

namespace selfdoc {
namespace {

std::unique_ptr<SegmentImage> packed(const std::string& text)
{
    auto image = std::make_unique<SegmentImage>();
    const std::vector<std::uint8_t> lines(text.begin(), text.end());
    EXPECT_TRUE(build_segment(lines, std::vector<std::uint8_t>{'T'}, *image).ok());
    return image;
}

constexpr std::size_t length_word = block_address + DocumentBlock::document_length_offset;
constexpr std::size_t count_word = block_address + DocumentBlock::line_count_offset;
constexpr std::size_t table_word = block_address + DocumentBlock::line_table_address_offset;
// "ab\r\n\r\ncd\r\n": 10 bytes and the end-of-file line; four lines.
constexpr std::size_t table = text_address + 10 + 11;

TEST(ReadSegment, GivesBackWhatWasPacked)
{
    const auto image = packed("ab\r\n\r\ncd\r\n");
    const auto document = read_segment(*image);
    ASSERT_TRUE(document.ok()) << document.error()->reason;
    EXPECT_EQ(std::string(document.value().text.begin(), document.value().text.end()),
              std::string("ab\r\n\r\ncd\r\n        \x1A\r\n"));
    EXPECT_EQ(document.value().line_count, 4U);
    EXPECT_EQ(document.value().block_end, table + 8);
    EXPECT_EQ(document.value().block_room, block_limit - block_address);
    EXPECT_EQ(document.value().title[0], 'T');
}

TEST(ReadSegment, RefusesABlockNotMadeByTheRule)
{
    struct Case {
        const char* name;
        void (*damage)(SegmentImage& image);
        const char* reason_part;
    };
    const Case cases[] = {
        {"view word set", [](SegmentImage& i) { put_word(i, block_address, 3); }, "view words are not 0"},
        {"no lines", [](SegmentImage& i) { put_word(i, count_word, 0); }, "line count is 0"},
        {"negative line count", [](SegmentImage& i) { put_word(i, count_word, 0x8000); },
         "line count is 32768"},
        {"text too short", [](SegmentImage& i) { put_word(i, length_word, 5); },
         "cannot hold the end-of-file"},
        {"table not behind the text", [](SegmentImage& i) { put_word(i, table_word, table + 2); },
         "not right behind its 21 bytes of text"},
        {"block past the stack reserve",
         [](SegmentImage& i) {
             put_word(i, length_word, 0xE400);
             put_word(i, table_word, text_address + 0xE400);
         },
         "past 0xF000 where the stack reserve begins"},
        {"more lines than the text holds", [](SegmentImage& i) { put_word(i, count_word, 5); },
         "holds 4 lines, but its line count is 5"},
        {"a lone CR", [](SegmentImage& i) { i[text_address + 1] = 0x0D; }, "outside a CR LF pair"},
        {"no end-of-file line", [](SegmentImage& i) { i[table - 3] = 'x'; }, "end-of-file line"},
        {"a random table entry", [](SegmentImage& i) { put_word(i, table + 4, 0x1234); },
         "line 3 of its line table starts at 0x1234, not at 0x0CFB"},
        {"a first entry elsewhere", [](SegmentImage& i) { put_word(i, table, text_address + 1); },
         "the text's first byte"},
    };
    for (const Case& c : cases) {
        const auto image = packed("ab\r\n\r\ncd\r\n");
        c.damage(*image);
        const auto document = read_segment(*image);
        ASSERT_FALSE(document.ok()) << c.name;
        EXPECT_NE(document.error()->reason.find(c.reason_part), std::string::npos)
            << c.name << ": " << document.error()->reason;
    }
}

TEST(ReadSegment, RefusesALayoutWithoutRoom)
{
    const auto image = packed("x\r\n");
    EXPECT_FALSE(read_segment(*image, SegmentLayout{0x1000, 0xEFF8}).ok());
    EXPECT_FALSE(read_segment(*image, SegmentLayout{0xFFF0, 0x2000}).ok());
}

} // namespace
} // namespace selfdoc

#include "maker/codec/block_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/document_block.h"

namespace selfdoc {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

struct Built {
    SegmentImage image{};
    std::string error;
    bool ok = false;
};

Built build(const std::string& lines, const std::string& title = "T")
{
    Built built;
    const auto text = bytes(lines);
    const auto title_bytes = bytes(title);
    const auto result = build_segment(text, title_bytes, built.image);
    built.ok = result.ok();
    if (!result.ok())
        built.error = result.error()->reason;
    return built;
}

TEST(BlockBuilder, LaysOutHeaderTextAndLineTable)
{
    Built built = build("ab\r\n\r\nxyz\r\n");
    ASSERT_TRUE(built.ok) << built.error;
    Segment segment(built.image.data());
    DocumentBlock block(segment);

    const std::uint16_t length = 4 + 2 + 5 + 11;
    EXPECT_EQ(block.top_line(), 0);
    EXPECT_EQ(block.column_offset(), 0);
    EXPECT_EQ(block.draw_row(), 0);
    EXPECT_EQ(block.document_length(), length);
    EXPECT_EQ(segment.word(0x0CEF), length); // the word's own address
    EXPECT_EQ(block.line_count(), 4);
    EXPECT_EQ(block.line_table_address(), 0x0CF5 + length);

    // Entry 0 is the text's first byte; an empty line points at its CR.
    EXPECT_EQ(block.line_start(0), 0x0CF5);
    EXPECT_EQ(block.line_start(1), 0x0CF5 + 4);
    EXPECT_EQ(segment.byte(block.line_start(1)), 0x0D);
    EXPECT_EQ(block.line_start(2), 0x0CF5 + 6);
    EXPECT_EQ(block.line_start(3), 0x0CF5 + 11);

    // The end-of-file line closes the text.
    const std::string eof(reinterpret_cast<const char*>(&built.image[block.line_start(3)]), 11);
    EXPECT_EQ(eof, std::string("        \x1A\r\n"));
    // Words are little-endian.
    EXPECT_EQ(built.image[0x0CF1], 4);
    EXPECT_EQ(built.image[0x0CF2], 0);
}

TEST(BlockBuilder, EmptyDocumentHoldsOnlyTheEndOfFileLine)
{
    Built built = build("");
    ASSERT_TRUE(built.ok) << built.error;
    Segment segment(built.image.data());
    DocumentBlock block(segment);
    EXPECT_EQ(block.document_length(), 11);
    EXPECT_EQ(block.line_count(), 1);
    EXPECT_EQ(block.line_start(0), 0x0CF5);
}

TEST(BlockBuilder, CarriesSignatureAndTitleRow)
{
    Built built = build("x\r\n", "My Title");
    ASSERT_TRUE(built.ok);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&built.image[signature_address]), signature_length),
              segment_signature);
    EXPECT_EQ(built.image[title_line_address], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&built.image[title_line_address + 1]), 9),
              "My Title ");
    EXPECT_EQ(built.image[title_line_address + 78], ' ');
    EXPECT_EQ(built.image[title_line_address + 79], 0);
}

TEST(BlockBuilder, RefusesMalformedLineEnds)
{
    for (const std::string lines : {"a\rb\r\n", "a\nb\r\n", "no line end", "\r\n\r"}) {
        Built built = build(lines);
        EXPECT_FALSE(built.ok) << lines;
        EXPECT_NE(built.error.find("CR LF"), std::string::npos);
    }
}

TEST(BlockBuilder, RefusesATooLongTitle)
{
    EXPECT_TRUE(build("x\r\n", std::string(78, 'a')).ok);
    EXPECT_FALSE(build("x\r\n", std::string(79, 'a')).ok);
}

// The block may reach the stack reserve exactly, and no further.
TEST(BlockBuilder, FitsUpToTheStackReserveAndNamesBothSizes)
{
    const std::size_t room = block_limit - block_address;
    // One line of n bytes: 12 header + (n + 2) + 11 + 2 * 2 table bytes.
    const std::size_t fitting = room - 12 - 2 - 11 - 4;
    const std::string just_fits = std::string(fitting, 'x') + "\r\n";
    Built fits = build(just_fits);
    ASSERT_TRUE(fits.ok) << fits.error;
    Segment segment(fits.image.data());
    DocumentBlock block(segment);
    EXPECT_EQ(block.line_table_address() + 2 * block.line_count(), block_limit);

    Built too_big = build(std::string(fitting + 1, 'x') + "\r\n");
    ASSERT_FALSE(too_big.ok);
    EXPECT_NE(too_big.error.find(std::to_string(room + 1)), std::string::npos) << too_big.error;
    EXPECT_NE(too_big.error.find(std::to_string(room)), std::string::npos) << too_big.error;
}

} // namespace
} // namespace selfdoc

// The built-in manual as a reader meets it: packed without a warning, and
// drawn so that every page looks the same however it is reached.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "maker/codec/document_text.h"
#include "maker/pipeline/document_source.h"
#include "maker/pipeline/lint.h"
#include "rules/pc_colours.h"
#include "screen/renderer.h"
#include "support/test_pc.h"

namespace selfdoc {
namespace {

std::string manual_text()
{
    std::ifstream in(SELFDOC_MANUAL_PATH, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << SELFDOC_MANUAL_PATH;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The maker's reading with every default (auto encoding and format, tabs,
// nearest forms) leaves the manual's bytes as the built-in viewer holds them.
TEST(BuiltInManual, ReadsByTheDefaultsAsItStands)
{
    const std::string text = manual_text();
    const auto stored = normalize_document({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    DocumentOptions options;
    options.input = SELFDOC_MANUAL_PATH;
    const auto read = load_document(options, text.size());
    ASSERT_TRUE(stored.ok() && read.ok());
    EXPECT_EQ(read.value().lines, stored.value());
}

TEST(BuiltInManual, PacksWithoutAWarning)
{
    const std::string text = manual_text();
    const Result<std::vector<std::uint8_t>> lines =
        normalize_document({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    ASSERT_TRUE(lines.ok()) << lines.error()->located();
    Findings findings;
    lint_document(lines.value(), findings);
    EXPECT_EQ(findings.more(), 0U);
    for (const Finding& finding : findings.kept())
        ADD_FAILURE() << "manual.txt:" << finding.line << ":" << finding.column << ": " << finding.message;
}

// The page colour is the colour code the manual begins with. Colours follow
// the order of drawing, so a line that left another colour in force would
// colour whatever is drawn after it: the next line, the rows cleared for the
// next page, the line that Up brings in. Every line, at every step of
// sideways scrolling, must start and end in the page colour and show every
// glyph it draws.
TEST(BuiltInManual, EveryLineEndsInThePageColourAndShowsItsGlyphs)
{
    test::TestViewer t(manual_text());
    DocumentBlock& block = t.block();
    const Address first = block.line_start(0);
    ASSERT_EQ(block.byte(first), '~');
    ASSERT_EQ(parse_colour_code(t.viewer(), static_cast<Address>(first + 1)), first + 3)
        << "the manual begins with its page colour";
    const std::uint8_t page = t.viewer().text_attr;
    ASSERT_NE(background_of(page), foreground_of(page));

    constexpr Cell untouched{0, 0xFF};
    for (std::int16_t line = 0; line + 1 < block.line_count(); ++line) {
        for (std::int16_t offset = 0; offset <= 1020; offset += 20) {
            for (int column = 0; column < screen_columns; ++column)
                t.pc().screen().set_cell(1, column, untouched);
            t.viewer().text_attr = page;
            block.set_column_offset(offset);
            block.set_draw_row(1);
            draw_document_line(t.viewer(), line);
            EXPECT_EQ(t.viewer().text_attr, page) << "line " << line + 1 << ", sideways by " << offset;
            for (int column = 0; column < screen_columns; ++column) {
                const Cell cell = t.pc().screen().cell(1, column);
                if (cell == untouched)
                    break;
                EXPECT_TRUE(cell.character == ' ' ||
                            background_of(cell.attribute) != foreground_of(cell.attribute))
                    << "line " << line + 1 << ", sideways by " << offset << ": column " << column
                    << " is invisible";
            }
        }
    }
}

} // namespace
} // namespace selfdoc

// HTML documents: the page written for a segment image, and the segment
// image read back out of a page, with what a damaged page is refused for.
#include "maker/formats/html/html_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "maker/codec/document_text.h"
#include "maker/codec/packed_viewer.h"
#include "maker/web/base64.h"
#include "maker/web/sha256.h"

namespace selfdoc {
namespace {

const std::vector<std::uint8_t> module{0x00, 'a', 's', 'm', 0x01, 0x00, 0x00, 0x00};
const PageParts parts{module, "start();", "body{margin:0}"};

std::vector<std::uint8_t> bytes_of(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::unique_ptr<SegmentImage> image_of(const std::string& document, const std::string& title)
{
    const auto lines = normalize_document(bytes_of(document));
    auto image = std::make_unique<SegmentImage>();
    EXPECT_TRUE(build_segment(lines.value(), bytes_of(title), *image).ok());
    return image;
}

// What reading a page back says: why it is refused, or nothing when it is
// read as info and unpack read it.
std::string read_back(const std::string& page)
{
    auto image = std::make_unique<SegmentImage>();
    if (const auto placed = read_html_page(bytes_of(page), *image); !placed.ok())
        return placed.error()->reason;
    const auto read = read_segment(*image);
    return read.ok() ? "" : read.error()->reason;
}

// The text between the first open after from and the close behind it.
std::string between(const std::string& page, const std::string& open, const std::string& close,
                    std::size_t from = 0)
{
    const std::size_t start = page.find(open, from) + open.size();
    return page.substr(start, page.find(close, start) - start);
}

TEST(HtmlPage, HoldsTheUsedPiecesAndGivesTheSegmentBack)
{
    const auto image = image_of("first line\n~1Esecond~07 line\nthird\n", "  A Title");
    const std::vector<SegmentPiece> pieces = used_pieces(*image);
    ASSERT_EQ(pieces.size(), 3U);
    EXPECT_EQ(pieces[0].address, signature_address);
    EXPECT_EQ(pieces[0].bytes.size(), signature_length);
    EXPECT_EQ(pieces[1].address, title_line_address);
    EXPECT_EQ(pieces[1].bytes.size(), title_line_length);
    EXPECT_EQ(pieces[2].address, block_address);
    // The header, the text with CR LF and the end-of-file line, two bytes a line.
    EXPECT_EQ(pieces[2].bytes.size(), 12U + (12 + 19 + 7 + 11) + 2 * 4);

    const std::string page = html_page(*image, parts);
    EXPECT_TRUE(is_html_page(bytes_of(page)));
    SegmentImage back{};
    const auto read = read_html_page(bytes_of(page), back);
    ASSERT_TRUE(read.ok()) << read.error()->reason;
    EXPECT_TRUE(back == *image);
    EXPECT_EQ(between(page, "<title>", "</title>"), "A Title");
}

TEST(HtmlPage, ThePolicyNamesTheScriptAndTheStyleItHolds)
{
    const std::string page = html_page(*image_of("text\n", "T"), parts);
    const std::string policy = between(page, "http-equiv=\"Content-Security-Policy\" content=\"", "\"");
    const std::string style = between(page, "<style>", "</style>");
    const std::string script = between(page, "<script>", "</script>");
    EXPECT_EQ(script, "start();");
    EXPECT_EQ(style.substr(0, 14), "body{margin:0}");
    EXPECT_NE(style.find(".bF{background-color:#FFFFFF}"), std::string::npos);
    EXPECT_NE(style.find(".f6{color:#AA5500}"), std::string::npos);
    const auto digest = [](const std::string& text) { return base64_encoded(sha256(bytes_of(text))); };
    EXPECT_EQ(policy, "default-src 'none'; script-src 'sha256-" + digest(script) +
                          "' 'wasm-unsafe-eval'; style-src 'sha256-" + digest(style) + "'; img-src data:");
    std::vector<std::uint8_t> carried;
    EXPECT_TRUE(base64_decoded(between(page, "id=\"viewer-module\">", "</script>"), carried));
    EXPECT_EQ(carried, module);
}

// What a screen reader and the browser meet before the script runs: the
// language, the main landmark with the title as its heading, the screen of
// cells hidden from it and the text view and live region in its place, and
// an icon of the page's own, so that no other is asked for.
TEST(HtmlPage, LanguageLandmarkHeadingTextViewAndIcon)
{
    const std::string page = html_page(*image_of("text\n", "  A <Title>"), parts, "de-CH");
    EXPECT_EQ(page.substr(0, 35), "<!DOCTYPE html>\n<html lang=\"de-CH\">");
    EXPECT_EQ(between(page, "<main>\n", "\n"), "<h1 class=\"heard\">A &lt;Title&gt;</h1>");
    EXPECT_NE(page.find("<div id=\"screen\" aria-hidden=\"true\"></div>"), std::string::npos);
    EXPECT_NE(page.find("<div id=\"lines\" class=\"heard\"></div>"), std::string::npos);
    EXPECT_NE(page.find("<div id=\"said\" class=\"heard\" role=\"status\"></div>"), std::string::npos);
    EXPECT_NE(page.find("<link rel=\"icon\" href=\"data:,\">"), std::string::npos);
    EXPECT_LT(page.find("</main>"), page.find("<script"));
    EXPECT_EQ(html_page(*image_of("text\n", "T"), parts).substr(16, 16), "<html lang=\"en\">");
}

TEST(HtmlPage, TheTitleIsTheTitleRowsGlyphsEscaped)
{
    struct Case {
        std::string title;
        std::string shown;
    };
    const Case cases[] = {
        {"   <b>Fish & chips</b> \"now\"  ", "&lt;b&gt;Fish &amp; chips&lt;/b&gt; &quot;now&quot;"},
        {"caf\x82 \x01 \xC9\xCD\xBB", "café ☺ ╔═╗"},
        {"", "selfdoc"},
    };
    for (const Case& c : cases) {
        const std::string page = html_page(*image_of("text\n", c.title), parts);
        EXPECT_EQ(between(page, "<title>", "</title>"), c.shown);
    }
}

// Each damage is named; the reader trusts nothing in a page it has not checked.
TEST(HtmlPage, DamagedPagesAreRefusedWithTheReason)
{
    const std::string page = html_page(*image_of("first\nsecond\n", "T"), parts);
    const std::string block_piece = "data-address=\"0x0CE9\">";
    const std::size_t block_at = page.find(block_piece) + block_piece.size();
    const auto replaced = [&page](const std::string& what, const std::string& with) {
        std::string damaged = page;
        damaged.replace(damaged.find(what), what.size(), with);
        return damaged;
    };
    const auto block_with = [&](std::vector<std::uint8_t> block) {
        std::string damaged = page;
        damaged.replace(block_at, page.find("</script>", block_at) - block_at, base64_encoded(block));
        return damaged;
    };
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(base64_decoded(between(page, block_piece, "</script>"), block));
    std::vector<std::uint8_t> lines_off = block;
    lines_off[8] = 9; // a line count the text does not hold
    std::vector<std::uint8_t> length_off = block;
    length_off[6] += 1; // a text length the line table does not follow

    struct Case {
        std::string page;
        std::string reason;
    };
    const Case cases[] = {
        {replaced("id=\"viewer-module\"", "id=\"other\""),
         "is not a selfdoc HTML document (it holds no viewer module)"},
        {replaced(base64_encoded(module), "AAAA"),
         "is not a selfdoc HTML document (it holds no viewer module)"},
        {replaced("0x0A7D", "0xZZ"), "a segment piece has no address of one to four hex digits"},
        {replaced("0x0A7D", "0x10000"), "a segment piece has no address of one to four hex digits"},
        {replaced(block_piece, "data-address=\"0x0CE9\">!"), "the segment piece at 0x0CE9 is not base64"},
        {page.substr(0, block_at + 8), "the segment piece at 0x0CE9 is not closed"},
        {replaced("0x0CE9", "0xFFF0"), "the segment piece at 0xFFF0 (" + std::to_string(block.size()) +
                                           " bytes) runs past the segment's end"},
        {replaced("0x0A7D", "0x0CE0"), "the segment pieces at 0x0CE0 and 0x0CE9 overlap"},
        {replaced("0x0100", "0x0200"), "the page's segment carries no selfdoc signature"},
        {block_with(length_off),
         "the document block is damaged: its line table is at 0x0D0F, not right behind its 27 bytes of text "
         "(0x0D10)"},
        {block_with(lines_off),
         "the document block is damaged: its text holds 3 lines, but its line count is 9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_back(c.page), c.reason);
    std::string no_pieces = page;
    for (std::size_t at; (at = no_pieces.find("class=\"segment-piece\"")) != std::string::npos;)
        no_pieces.replace(at, 21, "class=\"other\"");
    EXPECT_EQ(read_back(no_pieces), "is not a selfdoc HTML document (it holds no segment pieces)");
    EXPECT_EQ(read_back(page), "");
}

} // namespace
} // namespace selfdoc

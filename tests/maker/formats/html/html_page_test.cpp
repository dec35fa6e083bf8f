// HTML documents: the page written for a segment image, and the segment
// image read back out of a page, with what a damaged page is refused for.
#include "maker/formats/html/html_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "maker/codec/document_text.h"
#include "maker/codec/packed_viewer.h"
#include "maker/web/base64.h"
#include "maker/web/sha256.h"

namespace selfdoc {
namespace {

// A module of the viewer's shape: the memory and the functions the page's
// script calls, each () -> () and empty; body is the first one's code,
// imports the functions it imports as "module.name".
std::vector<std::uint8_t> viewer_module(std::vector<std::uint8_t> body = {0x0B},
                                        std::vector<std::string> imports = {})
{
    const std::vector<std::string> functions = {
        "start",         "press", "screen_cells",      "cursor_row",   "cursor_column",
        "segment_bytes", "glyph", "event_code_buffer", "key_for_event"};
    const auto leb = [](std::vector<std::uint8_t>& to, std::size_t value) {
        do {
            to.push_back(static_cast<std::uint8_t>((value & 0x7F) | (value > 0x7F ? 0x80 : 0)));
            value >>= 7;
        } while (value != 0);
    };
    const auto name = [&leb](std::vector<std::uint8_t>& to, const std::string& text) {
        leb(to, text.size());
        to.insert(to.end(), text.begin(), text.end());
    };
    std::vector<std::uint8_t> module{0x00, 'a', 's', 'm', 0x01, 0x00, 0x00, 0x00};
    const auto section = [&](std::uint8_t id, const std::vector<std::uint8_t>& content) {
        module.push_back(id);
        leb(module, content.size());
        module.insert(module.end(), content.begin(), content.end());
    };
    section(1, {0x01, 0x60, 0x00, 0x00});
    if (!imports.empty()) {
        std::vector<std::uint8_t> content;
        leb(content, imports.size());
        for (const std::string& import : imports) {
            name(content, import.substr(0, import.find('.')));
            name(content, import.substr(import.find('.') + 1));
            content.insert(content.end(), {0x00, 0x00});
        }
        section(2, content);
    }
    std::vector<std::uint8_t> declared{static_cast<std::uint8_t>(functions.size())};
    declared.resize(1 + functions.size(), 0x00);
    section(3, declared);
    section(5, {0x01, 0x00, 0x01});
    std::vector<std::uint8_t> exports;
    leb(exports, functions.size() + 1);
    name(exports, "memory");
    exports.insert(exports.end(), {0x02, 0x00});
    for (std::size_t i = 0; i < functions.size(); ++i) {
        name(exports, functions[i]);
        exports.push_back(0x00);
        leb(exports, imports.size() + i);
    }
    section(7, exports);
    std::vector<std::uint8_t> code;
    leb(code, functions.size());
    for (std::size_t i = 0; i < functions.size(); ++i) {
        const std::vector<std::uint8_t> function = i == 0 ? body : std::vector<std::uint8_t>{0x0B};
        leb(code, function.size() + 1);
        code.push_back(0x00); // no locals
        code.insert(code.end(), function.begin(), function.end());
    }
    section(10, code);
    return module;
}

const std::vector<std::uint8_t> module = viewer_module();
const PageParts parts{module, {}, "start();", "body{margin:0}"};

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
    const std::string module_text = base64_encoded(module);
    const auto with_module = [&](const std::vector<std::uint8_t>& other) {
        return replaced(module_text, base64_encoded(other));
    };
    std::vector<std::uint8_t> no_start = module;
    const std::string start = "start";
    *std::search(no_start.begin(), no_start.end(), start.begin(), start.end()) = 'S';
    std::string no_pieces = page;
    for (std::size_t at; (at = no_pieces.find("class=\"segment-piece\"")) != std::string::npos;)
        no_pieces.replace(at, 21, "class=\"other\"");

    struct Case {
        std::string page;
        std::string reason;
    };
    const std::string damaged = "is a damaged HTML page: ";
    const Case cases[] = {
        {replaced("id=\"viewer-module\"", "id=\"other\""),
         damaged + "it holds no viewer module (no element with the id \"viewer-module\" before its script)"},
        {replaced(module_text, "AAAA"), damaged +
                                            "its viewer module is not valid WebAssembly: unable to read "
                                            "uint32_t: magic (at byte 0x0 of the module)"},
        {replaced(module_text, module_text.substr(0, 2) + "!"), damaged + "its viewer module is not base64"},
        // i32.const 0 left on the stack of a function that returns nothing.
        {with_module(viewer_module({0x41, 0x00, 0x0B})),
         damaged +
             "its viewer module is not valid WebAssembly: type mismatch at end of function, expected [] but "
             "got [i32] (at byte 0xAB of the module)"},
        {with_module(viewer_module({0x0B}, {"env.page_open_output", "wasi.fd_write"})),
         damaged + "its viewer module imports wasi.fd_write, which the page does not give"},
        {with_module(no_start), damaged + "its viewer module exports no function start"},
        {replaced(" 'wasm-unsafe-eval'", ""),
         damaged + "its Content-Security-Policy does not let its script compile WebAssembly (it has no "
                   "'wasm-unsafe-eval')"},
        {replaced("<script>start();</script>", ""),
         damaged + "it holds no page script (no script element that runs)"},
        {replaced("<script>start();", "<script nomodule>start();"),
         damaged + "it holds no page script (no script element that runs)"},
        {replaced("<script>start();", "<script type=text/plain>start();"),
         damaged + "it holds no page script (no script element that runs)"},
        {replaced("<script>start();", "<script>start(); steal();"),
         damaged + "its Content-Security-Policy does not allow its script (whose hash is 'sha256-"},
        {replaced("0x0A7D", "0x10000"),
         damaged + "the segment piece at data-address \"0x10000\" (80 bytes) runs past the segment's end"},
        {replaced("0x0A7D", "-1"),
         damaged + "a segment piece's data-address \"-1\" is no offset into the segment"},
        {replaced("0x0A7D", "Infinity"),
         damaged + "a segment piece's data-address \"Infinity\" is no offset into the segment"},
        {replaced(block_piece, "data-address=\"0x0CE9\">!"),
         damaged + "the segment piece at 0x0CE9 is not base64"},
        {replaced("0x0CE9", "0xFFF0"), damaged + "the segment piece at 0xFFF0 (" +
                                           std::to_string(block.size()) +
                                           " bytes) runs past the segment's end"},
        {page.substr(0, block_at + 8), damaged + "it holds no page script (no script element that runs)"},
        {no_pieces, damaged + "it holds no segment pieces"},
        {"<!DOCTYPE html><p>a page</p><script>go()</script>",
         "is not a selfdoc HTML document (it holds no viewer module and no segment pieces)"},
        {replaced("0x0100", "0x0200"), damaged + "its segment carries no selfdoc signature"},
        {block_with(length_off),
         "the document block is damaged: its line table is at 0x0D0F, not right behind its 27 bytes of text "
         "(0x0D10)"},
        {block_with(lines_off),
         "the document block is damaged: its text holds 3 lines, but its line count is 9"},
    };
    for (const Case& c : cases) {
        const std::string reason = read_back(c.page);
        EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason);
        EXPECT_FALSE(reason.empty()) << c.reason;
    }
    EXPECT_EQ(read_back(page), "");
}

// The first line of the document a page shows, or "refused: " and why.
std::string shown_document(const std::string& page)
{
    auto image = std::make_unique<SegmentImage>();
    if (const auto placed = read_html_page(bytes_of(page), *image); !placed.ok())
        return "refused: " + placed.error()->reason;
    const auto read = read_segment(*image);
    if (!read.ok())
        return "refused: " + read.error()->reason;
    const std::vector<std::uint8_t> text = lines_with_lf(read.value().text);
    const std::string shown(text.begin(), text.end());
    return shown.substr(0, shown.find('\n') + 1);
}

// Pieces where the browser's script does not find them are not read; those
// it finds are, wherever they stand, and the last piece for a place holds.
TEST(HtmlPage, HostilePagesAreReadAsTheBrowserReadsThem)
{
    const std::string page = html_page(*image_of("the real one\n", "T"), parts);
    const std::string other = html_page(*image_of("a decoy\n", "T"), parts);
    // The other document's block piece, whole.
    const std::size_t decoy_at =
        other.find("<script type=\"application/octet-stream\" class=\"segment-piece\" "
                   "data-address=\"0x0CE9\">");
    const std::string decoy = other.substr(decoy_at, other.find("</script>", decoy_at) + 9 - decoy_at);
    const auto before_body_end = [&page](const std::string& what) {
        std::string hostile = page;
        hostile.insert(hostile.find("</body>"), what);
        return hostile;
    };
    std::string attribute_decoy = decoy;
    for (std::size_t at; (at = attribute_decoy.find('"')) != std::string::npos;)
        attribute_decoy.replace(at, 1, "&quot;");

    struct Case {
        std::string page;
        std::string shown;
    };
    const std::string real = "the real one\n";
    const std::string decoyed = "a decoy\n";
    const Case cases[] = {
        {page, real},
        {before_body_end("<!-- " + decoy + " -->"), real},
        {before_body_end("<!-- --!> -- " + decoy + " -->"), decoyed},
        {before_body_end("<!-->" + decoy + "-->"), decoyed},
        {before_body_end("<!--->" + decoy), decoyed},
        {before_body_end("<p title=\"" + attribute_decoy + "\">"), real},
        {before_body_end("<p title='" + decoy + "'>"), real},
        {before_body_end("<script type=text/plain><!--" + decoy + "--></script>"), real},
        {before_body_end("<script type=text/plain>x='<!--'; " + decoy + "</script>"), real},
        {before_body_end("<noscript>" + decoy + "</noscript>"), real},
        {before_body_end("<template>" + decoy + "</template>"), real},
        {before_body_end("<textarea>" + decoy + "</textarea>"), real},
        {before_body_end("<title>" + decoy + "</title>"), real},
        {before_body_end("<style>" + decoy + "</style>"), real},
        {before_body_end("<div>" + decoy + "</div>"), decoyed},
        {page + decoy, decoyed},
        {page + "<!--" + decoy, real},
        {before_body_end("<svg>" + decoy + "</svg>"),
         "refused: is a damaged HTML page: a segment piece is inside SVG or MathML"},
        // Upper case, other attribute quoting, the class among others, references.
        {before_body_end("<SCRIPT CLASS='x segment-piece' data-address=0x0CE9>" +
                         decoy.substr(decoy.find('>') + 1)),
         decoyed},
        {before_body_end("<script class=segment&#45;piece data-address=&#x30;x0CE9>" +
                         decoy.substr(decoy.find('>') + 1)),
         decoyed},
        {before_body_end("<script class=Segment-Piece data-address=0x0CE9>" +
                         decoy.substr(decoy.find('>') + 1)),
         real},
        {before_body_end("<script class=segment-piece data-address=' 3305 '>" +
                         decoy.substr(decoy.find('>') + 1)),
         decoyed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown_document(c.page), c.shown) << c.page.substr(c.page.find("</body>") - 200);

    // What a page carries besides its elements changes nothing: other
    // newlines, a module's base64 in lines.
    std::string crlf;
    for (const char c : page)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(shown_document(crlf), real);
    // A byte order mark and a blank line before the doctype, as an editor
    // may leave them: the page is still claimed and in no-quirks mode, where
    // a class of other case is another class.
    const std::string edited = "\xEF\xBB\xBF\r\n" + page;
    EXPECT_TRUE(is_html_page(bytes_of(edited)));
    EXPECT_EQ(shown_document(edited), real);
    std::string other_case = edited;
    other_case.insert(other_case.find("</body>"),
                      "<script class=Segment-Piece data-address=0x0CE9>" + decoy.substr(decoy.find('>') + 1));
    EXPECT_EQ(shown_document(other_case), real);
    std::string lines = page;
    const std::size_t module_at = lines.find(base64_encoded(module));
    lines.insert(module_at + 8, "\n  ");
    lines.insert(module_at + 4, "\xC2\xA0");
    EXPECT_EQ(shown_document(lines), real);
}

} // namespace
} // namespace selfdoc

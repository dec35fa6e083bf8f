#include "maker/formats/html/html_page.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "maker/codec/segment_view.h"
#include "maker/pipeline/encoding.h"
#include "maker/web/base64.h"
#include "maker/web/html_text.h"
#include "maker/web/sha256.h"
#include "maker/web/web_colours.h"

namespace selfdoc {

namespace {

constexpr std::string_view module_open = R"(<script type="application/wasm" id="viewer-module">)";
constexpr std::string_view piece_open =
    R"(<script type="application/octet-stream" class="segment-piece" data-address=")";
constexpr std::string_view script_close = "</script>";
constexpr std::uint8_t wasm_magic[] = {0x00, 'a', 's', 'm'};

std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The source a Content-Security-Policy names a script or style by.
std::string hash_source(std::string_view text)
{
    const Sha256Digest digest = sha256(bytes_of(text));
    return "'sha256-" + base64_encoded(digest) + "'";
}

std::string hex_address(Address address)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", address);
    return text;
}

// The title row's text without the blanks around it, as the page's title.
std::string page_title(const SegmentImage& image)
{
    const std::string title = shown_title({image.begin() + title_line_address + 1, title_text_length});
    return title.empty() ? "selfdoc" : html_escaped(title);
}

std::string piece_element(const SegmentPiece& piece)
{
    return std::string(piece_open) + hex_address(piece.address) + "\">" + base64_encoded(piece.bytes) +
           std::string(script_close) + "\n";
}

} // namespace

std::vector<SegmentPiece> used_pieces(const SegmentImage& image)
{
    const auto piece = [&image](std::size_t address, std::size_t length) {
        const std::size_t end = std::min(address + length, segment_size);
        return SegmentPiece{static_cast<Address>(address),
                            {image.begin() + static_cast<std::ptrdiff_t>(address),
                             image.begin() + static_cast<std::ptrdiff_t>(end)}};
    };
    const auto view = SegmentView::read(image);
    assert(view.ok());
    const std::size_t block = view.value().block().size();
    return {piece(signature_address, signature_length), piece(title_line_address, title_line_length),
            piece(block_address, block)};
}

std::string html_page(const SegmentImage& image, const PageParts& parts, std::string_view lang)
{
    const std::string style = std::string(parts.style) + palette_rules();
    const std::string title = page_title(image);
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"" + html_escaped(lang) + "\">\n<head>\n<meta charset=\"utf-8\">\n";
    // Images only as data: the page's own empty icon, and the shapes its
    // script draws over box drawing.
    page += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src " +
            hash_source(parts.script) + " 'wasm-unsafe-eval'; style-src " + hash_source(style) +
            "; img-src data:\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + title + "</title>\n<link rel=\"icon\" href=\"data:,\">\n";
    page += "<style>" + style + "</style>\n</head>\n<body>\n<main>\n";
    // The screen of cells, for the eyes; its lines as text and what changed
    // after a key, for screen readers.
    page += "<h1 class=\"heard\">" + title + "</h1>\n";
    page += "<div id=\"screen\" aria-hidden=\"true\"></div>\n";
    page +=
        "<div id=\"lines\" class=\"heard\"></div>\n<div id=\"said\" class=\"heard\" role=\"status\"></div>\n";
    page += "<p id=\"ended\" hidden></p>\n";
    page +=
        "<nav id=\"controls\" aria-label=\"Keys\"><div id=\"keys\"></div><div id=\"marks\" hidden></div>"
        "<input id=\"typing\" aria-label=\"Text for the prompt\" autocomplete=\"off\" autocapitalize=\"off\" "
        "spellcheck=\"false\"></nav>\n";
    page += "<pre id=\"printed\"></pre>\n";
    page += "<noscript><p>This document is shown by a viewer that needs JavaScript and "
            "WebAssembly.</p></noscript>\n</main>\n";
    page += std::string(module_open) + base64_encoded(parts.module) + std::string(script_close) + "\n";
    for (const SegmentPiece& piece : used_pieces(image))
        page += piece_element(piece);
    page += "<script>" + std::string(parts.script) + "</script>\n</body>\n</html>\n";
    return page;
}

bool is_html_page(std::span<const std::uint8_t> bytes)
{
    constexpr std::string_view doctype = "<!doctype html";
    if (bytes.size() < doctype.size())
        return false;
    return std::equal(doctype.begin(), doctype.end(), bytes.begin(), [](char wanted, std::uint8_t byte) {
        return wanted ==
               (byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : static_cast<char>(byte));
    });
}

namespace {

// The text of an element from content_at up to its closing tag; false
// when it is not closed.
bool element_text(std::string_view page, std::size_t content_at, std::string_view& text)
{
    const std::size_t close = page.find(script_close, content_at);
    if (close == std::string_view::npos)
        return false;
    text = page.substr(content_at, close - content_at);
    return true;
}

Error refused(std::string reason)
{
    return Error::because(std::move(reason));
}

Result<Done> check_module(std::string_view page)
{
    const std::size_t open = page.find(module_open);
    std::string_view text;
    std::vector<std::uint8_t> module;
    if (open == std::string_view::npos || !element_text(page, open + module_open.size(), text) ||
        !base64_decoded(text, module) || module.size() < sizeof wasm_magic ||
        !std::equal(std::begin(wasm_magic), std::end(wasm_magic), module.begin()))
        return refused("is not a selfdoc HTML document (it holds no viewer module)");
    return Done{};
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "0x" and one to four hex digits, then the end of the attribute.
bool parse_address(std::string_view text, Address& address, std::size_t& length)
{
    if (text.substr(0, 2) != "0x")
        return false;
    std::size_t at = 2;
    unsigned value = 0;
    for (; at < text.size() && at < 6 && hex_digit(text[at]) >= 0; ++at)
        value = value * 16 + static_cast<unsigned>(hex_digit(text[at]));
    if (at == 2 || text.substr(at, 2) != "\">")
        return false;
    address = static_cast<Address>(value);
    length = at + 2;
    return true;
}

// Every piece the page holds, in the order it holds them.
Result<std::vector<SegmentPiece>> read_pieces(std::string_view page)
{
    std::vector<SegmentPiece> pieces;
    for (std::size_t open = page.find(piece_open); open != std::string_view::npos;
         open = page.find(piece_open, open + 1)) {
        const std::size_t address_at = open + piece_open.size();
        SegmentPiece piece;
        std::size_t address_length = 0;
        if (!parse_address(page.substr(address_at), piece.address, address_length))
            return refused("a segment piece has no address of one to four hex digits");
        std::string_view text;
        const std::string where = "the segment piece at " + hex_address(piece.address);
        if (!element_text(page, address_at + address_length, text))
            return refused(where + " is not closed");
        if (!base64_decoded(text, piece.bytes))
            return refused(where + " is not base64");
        if (piece.address + piece.bytes.size() > segment_size)
            return refused(where + " (" + std::to_string(piece.bytes.size()) +
                           " bytes) runs past the segment's end");
        pieces.push_back(std::move(piece));
    }
    if (pieces.empty())
        return refused("is not a selfdoc HTML document (it holds no segment pieces)");
    return pieces;
}

Result<Done> place_pieces(std::vector<SegmentPiece> pieces, SegmentImage& image)
{
    std::sort(pieces.begin(), pieces.end(),
              [](const SegmentPiece& a, const SegmentPiece& b) { return a.address < b.address; });
    image.fill(0);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0 && pieces[i - 1].address + pieces[i - 1].bytes.size() > pieces[i].address)
            return refused("the segment pieces at " + hex_address(pieces[i - 1].address) + " and " +
                           hex_address(pieces[i].address) + " overlap");
        std::copy(pieces[i].bytes.begin(), pieces[i].bytes.end(), image.begin() + pieces[i].address);
    }
    if (!std::equal(segment_signature, segment_signature + signature_length,
                    image.begin() + signature_address))
        return refused("the page's segment carries no selfdoc signature");
    return Done{};
}

} // namespace

Result<Done> read_html_page(std::span<const std::uint8_t> bytes, SegmentImage& image)
{
    const std::string_view page(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const auto module = check_module(page); !module.ok())
        return module.failure();
    auto pieces = read_pieces(page);
    if (!pieces.ok())
        return pieces.failure();
    return place_pieces(std::move(pieces.value()), image);
}

} // namespace selfdoc

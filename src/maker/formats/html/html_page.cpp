#include "maker/formats/html/html_page.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "maker/codec/packed_viewer.h"
#include "maker/codec/segment_view.h"
#include "maker/pipeline/encoding.h"
#include "maker/web/base64.h"
#include "maker/web/html_text.h"
#include "maker/web/sha256.h"
#include "maker/web/web_colours.h"

namespace selfdoc {

namespace {

constexpr std::string_view module_open = R"(<script type="application/wasm" id="viewer-module")";
constexpr std::string_view piece_open =
    R"(<script type="application/octet-stream" class="segment-piece" data-address=")";
constexpr std::string_view script_close = "</script>";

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

std::string hex_address(std::size_t address)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%04zX", address);
    return text;
}

// The title row's text without the blanks around it, as the page's title.
std::string page_title(std::span<const std::uint8_t> image)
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

std::vector<SegmentPiece> used_pieces(std::span<const std::uint8_t> image)
{
    const auto piece = [&image](std::size_t address, std::size_t length) {
        const std::size_t end = std::min(address + length, image.size());
        return SegmentPiece{address,
                            {image.begin() + static_cast<std::ptrdiff_t>(address),
                             image.begin() + static_cast<std::ptrdiff_t>(end)}};
    };
    const bool large = is_large_segment(image);
    const auto view = SegmentView::read(image, {}, large ? large_block : classic_block);
    assert(view.ok());
    const std::size_t block = view.value().block().size();
    const std::size_t signature =
        large ? segment_size_address + large_block.word_bytes - signature_address : signature_length;
    return {piece(signature_address, signature), piece(title_line_address, title_line_length),
            piece(block_address, block)};
}

std::string html_page(std::span<const std::uint8_t> image, const PageParts& parts, std::string_view lang)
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
    const bool large = is_large_segment(image);
    const std::string segment_words =
        large ? " data-segment-size=\"" + std::to_string(large_segment_bytes(image).value()) + "\"" : "";
    page += std::string(module_open) + segment_words + ">" +
            base64_encoded(large ? parts.large_module : parts.module) + std::string(script_close) + "\n";
    for (const SegmentPiece& piece : used_pieces(image))
        page += piece_element(piece);
    page += "<script>" + std::string(parts.script) + "</script>\n</body>\n</html>\n";
    return page;
}

bool is_html_page(std::span<const std::uint8_t> bytes)
{
    // A byte order mark and blank lines before the doctype, as editors leave them.
    constexpr std::uint8_t byte_order_mark[] = {0xEF, 0xBB, 0xBF};
    if (bytes.size() >= 3 &&
        std::equal(std::begin(byte_order_mark), std::end(byte_order_mark), bytes.begin()))
        bytes = bytes.subspan(3);
    while (!bytes.empty() &&
           (bytes[0] == ' ' || bytes[0] == '\t' || bytes[0] == '\n' || bytes[0] == '\r' || bytes[0] == '\f'))
        bytes = bytes.subspan(1);
    constexpr std::string_view doctype = "<!doctype html";
    if (bytes.size() < doctype.size())
        return false;
    return std::equal(doctype.begin(), doctype.end(), bytes.begin(), [](char wanted, std::uint8_t byte) {
        return wanted ==
               (byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : static_cast<char>(byte));
    });
}

} // namespace selfdoc

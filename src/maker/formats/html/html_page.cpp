#include "maker/formats/html/html_page.h"

#include <algorithm>
#include <cstdio>

#include "maker/web/base64.h"
#include "maker/pipeline/encoding.h"
#include "maker/web/html_text.h"
#include "maker/web/sha256.h"
#include "maker/web/web_colours.h"
#include "state/document_block.h"

namespace selfdoc {

namespace {

constexpr std::string_view module_open = R"(<script type="application/wasm" id="viewer-module">)";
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

std::string hex_address(Address address)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", address);
    return text;
}

std::uint16_t image_word(const SegmentImage& image, std::size_t address)
{
    return static_cast<std::uint16_t>(image[address & 0xFFFF] | image[(address + 1) & 0xFFFF] << 8);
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
    const std::size_t table = image_word(image, block_address + DocumentBlock::line_table_address_offset);
    const auto lines =
        static_cast<std::int16_t>(image_word(image, block_address + DocumentBlock::line_count_offset));
    const std::size_t block_end = table + 2 * static_cast<std::size_t>(std::max<std::int16_t>(lines, 0));
    return {piece(signature_address, signature_length), piece(title_line_address, title_line_length),
            piece(block_address, block_end > block_address ? block_end - block_address : 0)};
}

std::string html_page(const SegmentImage& image, const PageParts& parts)
{
    const std::string style = std::string(parts.style) + palette_rules();
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
    page += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src " +
            hash_source(parts.script) + " 'wasm-unsafe-eval'; style-src " + hash_source(style) + "\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    page += "<title>" + page_title(image) + "</title>\n";
    page += "<style>" + style + "</style>\n</head>\n<body>\n";
    page += "<div id=\"screen\" tabindex=\"-1\" aria-label=\"The document as the viewer shows it\"></div>\n";
    page += "<p id=\"ended\" hidden></p>\n<pre id=\"printed\"></pre>\n";
    page += "<noscript><p>This document is shown by a viewer that needs JavaScript and "
            "WebAssembly.</p></noscript>\n";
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

} // namespace selfdoc

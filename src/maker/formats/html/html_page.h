// HTML documents: one self-contained page that shows a segment image as
// the viewer does, holding the viewer's WebAssembly module, the pieces of
// the segment the document uses (the signature, the title row, the
// document block) and the page's script and style, with a
// Content-Security-Policy that lets nothing else in; and the segment
// image read back out of such a page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maker/base/result.h"
#include "maker/codec/block_builder.h"
#include "state/segment.h"

namespace selfdoc {

// What every page holds besides its document, as mkselfdoc carries it.
struct PageParts {
    std::span<const std::uint8_t> module;       // the viewer's WebAssembly module
    std::span<const std::uint8_t> large_module; // the large layout's, or empty
    std::string_view script;                    // the page's script
    std::string_view style;                     // the page's style sheet, before the palette's rules
};

// A piece of a segment image: the bytes from an address on.
struct SegmentPiece {
    std::size_t address = 0;
    std::vector<std::uint8_t> bytes;
};

// The parts of image a viewer reads: the signature, the title row and the
// document block up to the end of its line table, at the places the host
// viewer keeps them (the browser viewer keeps them there too). Every other
// byte of a segment image is 0.
// A large layout's image (up to the end of its block) gives the same
// pieces, its signature's with the size word behind it.
std::vector<SegmentPiece> used_pieces(std::span<const std::uint8_t> image);

// The language a page says its text is in when its author names none.
inline constexpr std::string_view default_page_lang = "en";

// The page that shows image, of either layout (a large one's page holds the
// large layout's module, told the segment's size); lang is its language tag.
std::string html_page(std::span<const std::uint8_t> image, const PageParts& parts,
                      std::string_view lang = default_page_lang);

// Whether bytes begin as an HTML document does (with its doctype).
bool is_html_page(std::span<const std::uint8_t> bytes);

// The segment image a page's pieces rebuild, read as the browser and the
// page's script read it (page_reader.cpp): the page must run (a page
// script its policy allows, a viewer module before it that is valid
// WebAssembly with what the script calls), and every segment piece the
// script finds is laid at its address in the order the page holds them;
// the signature must be there. The error names no file, and the place in
// the page where it can; image is then in no particular state.
Result<Done> read_html_page(std::span<const std::uint8_t> page, SegmentImage& image);

// The same for either layout: the classic one's 64 KiB, a large one's image
// up to the end of its last piece.
Result<std::vector<std::uint8_t>> read_html_segment(std::span<const std::uint8_t> page);

} // namespace selfdoc

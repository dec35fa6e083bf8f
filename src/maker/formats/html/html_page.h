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
    std::span<const std::uint8_t> module; // the viewer's WebAssembly module
    std::string_view script;              // the page's script
    std::string_view style;               // the page's style sheet, before the palette's rules
};

// A piece of a segment image: the bytes from an address on.
struct SegmentPiece {
    Address address = 0;
    std::vector<std::uint8_t> bytes;
};

// The parts of image a viewer reads: the signature, the title row and the
// document block up to the end of its line table, at the places the host
// viewer keeps them (the browser viewer keeps them there too). Every other
// byte of a segment image is 0.
std::vector<SegmentPiece> used_pieces(const SegmentImage& image);

// The language a page says its text is in when its author names none.
inline constexpr std::string_view default_page_lang = "en";

// The page that shows image; lang is its language tag.
std::string html_page(const SegmentImage& image, const PageParts& parts,
                      std::string_view lang = default_page_lang);

// Whether bytes begin as an HTML document does (with its doctype).
bool is_html_page(std::span<const std::uint8_t> bytes);

// The segment image a page's pieces rebuild, checked: the page holds a
// viewer module, its pieces are base64, lie inside the segment and do not
// overlap, and the signature is there. The error names no file; image is
// then in no particular state.
Result<Done> read_html_page(std::span<const std::uint8_t> page, SegmentImage& image);

} // namespace selfdoc

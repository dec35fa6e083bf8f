// The maker's input: any bytes under every encoding give either one clean
// error or a block whose every invariant holds, which lint reads, which
// unpacks to the same text and whose HTML page gives the same segment back.
// The same bytes as a title, as the block of a damaged segment, as a packed
// program of every target, as an HTML page or its block piece and as a
// page's WebAssembly module, are read back the same way: refused with a
// reason, or with sizes that hold.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/document_text.h"
#include "maker/codec/packed_viewer.h"
#include "maker/formats/elf/elf_section.h"
#include "maker/formats/html/html_page.h"
#include "maker/formats/mz/dos_program.h"
#include "maker/pipeline/document_source.h"
#include "maker/pipeline/encoding.h"
#include "maker/pipeline/lint.h"
#include "maker/web/base64.h"
#include "maker/web/wasm_module.h"
#include "state/document_block.h"

namespace selfdoc::fuzz {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t byte_cr = 0x0D;
constexpr std::uint8_t byte_lf = 0x0A;
constexpr std::array<Encoding, 6> encodings{Encoding::automatic, Encoding::utf8,   Encoding::utf16,
                                            Encoding::cp437,     Encoding::latin1, Encoding::cp1252};
constexpr std::uint8_t title[] = {'F', 'U', 'Z', 'Z'};

std::size_t line_ends(Bytes bytes)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        count += bytes[i] == byte_cr && bytes[i + 1] == byte_lf ? 1 : 0;
    return count;
}

// Every line ends with CR LF; CR and LF occur nowhere else.
void check_lines(Bytes lines)
{
    check(lines.empty() ||
              (lines.size() >= 2 && lines[lines.size() - 2] == byte_cr && lines.back() == byte_lf),
          "the last line without CR LF");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == byte_cr)
            check(i + 1 < lines.size() && lines[i + 1] == byte_lf, "a CR without its LF in the lines");
        if (lines[i] == byte_lf)
            check(i > 0 && lines[i - 1] == byte_cr, "an LF without its CR in the lines");
    }
}

void check_findings(const Findings& findings, Bytes lines)
{
    const std::size_t count = line_ends(lines);
    check(findings.kept().size() <= Findings::kept_at_most, "more findings kept than the cap");
    check(findings.more() == 0 || findings.kept().size() == Findings::kept_at_most,
          "findings counted beyond the cap before it was reached");
    std::size_t line = 0;
    std::size_t column = 0;
    for (const Finding& finding : findings.kept()) {
        check(finding.line > line || (finding.line == line && finding.column >= column),
              "findings out of the document's order");
        line = finding.line;
        column = finding.column;
        check(finding.line >= 1 && finding.line <= count, "a finding on a line the document lacks");
        check(finding.column >= 1, "a finding without its column");
        check(!finding.message.empty(), "a finding without a message");
    }
}

void check_table(const Segment& segment, const DocumentBlock& block)
{
    const auto count = static_cast<std::size_t>(block.line_count());
    Address previous = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const Address start = block.line_start(static_cast<std::int16_t>(index));
        if (index == 0) {
            check(start == text_address, "line table entry 0 is not the text's first byte");
        } else {
            check(start > previous, "line table entries not strictly increasing");
            check(segment.byte(static_cast<Address>(start - 2)) == byte_cr &&
                      segment.byte(static_cast<Address>(start - 1)) == byte_lf,
                  "a line table entry not after a CR LF");
        }
        previous = start;
    }
    check(previous + end_of_file_line.size() == text_address + std::size_t{block.document_length()},
          "the last line table entry is not the end-of-file line");
}

void check_block(const SegmentImage& image, Bytes lines)
{
    std::vector<std::uint8_t> copy(image.begin(), image.end());
    Segment segment(copy.data());
    const DocumentBlock block(segment);
    const std::size_t length = block.document_length();
    check(length == lines.size() + end_of_file_line.size(), "document_length is not the text's length");
    check(block.line_count() >= 1, "no line in the block");
    const Bytes text(image.data() + text_address, length);
    check(static_cast<std::size_t>(block.line_count()) == line_ends(text),
          "line_count is not the CR LF count");
    check(std::equal(lines.begin(), lines.end(), text.begin()), "the text differs from the lines");
    check(std::equal(end_of_file_line.begin(), end_of_file_line.end(), text.end() - end_of_file_line.size()),
          "the text does not end with the end-of-file line");
    check(block.line_table_address() == text_address + length, "the line table is not right after the text");
    check(block.line_table_address() + 2 * std::size_t{static_cast<std::uint16_t>(block.line_count())} <=
              block_limit,
          "the block reaches into the stack reserve");
    check(block.top_line() == 0 && block.column_offset() == 0 && block.draw_row() == 0,
          "the view words do not start at 0");
    check_table(segment, block);
}

void check_unpacked(const SegmentImage& image, Bytes lines)
{
    const auto read = read_segment(image);
    check(read.ok(), "a block just built does not unpack");
    const PackedDocument& unpacked = read.value();
    check(unpacked.text.size() == lines.size() + end_of_file_line.size() &&
              std::equal(lines.begin(), lines.end(), unpacked.text.begin()),
          "unpack does not give the text back");
    check(unpacked.line_count == line_ends(lines) + 1, "unpack gives another line count");
    check(unpacked.title.size() == title_text_length &&
              std::equal(std::begin(title), std::end(title), unpacked.title.begin()),
          "unpack gives another title");
}

// A module of the viewer's shape (its memory and the functions the page's
// script calls, each empty), which the page reader checks as a browser would.
constexpr std::uint8_t module[] = {
    0x00, 0x61, 0x73, 0x6D, 0x01, 0x00, 0x00, 0x00, 0x01, 0x04, 0x01, 0x60, 0x00, 0x00, 0x03, 0x0A, 0x09,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x03, 0x01, 0x00, 0x01, 0x07, 0x82, 0x01,
    0x0A, 0x06, 0x6D, 0x65, 0x6D, 0x6F, 0x72, 0x79, 0x02, 0x00, 0x05, 0x73, 0x74, 0x61, 0x72, 0x74, 0x00,
    0x00, 0x05, 0x70, 0x72, 0x65, 0x73, 0x73, 0x00, 0x01, 0x0C, 0x73, 0x63, 0x72, 0x65, 0x65, 0x6E, 0x5F,
    0x63, 0x65, 0x6C, 0x6C, 0x73, 0x00, 0x02, 0x0A, 0x63, 0x75, 0x72, 0x73, 0x6F, 0x72, 0x5F, 0x72, 0x6F,
    0x77, 0x00, 0x03, 0x0D, 0x63, 0x75, 0x72, 0x73, 0x6F, 0x72, 0x5F, 0x63, 0x6F, 0x6C, 0x75, 0x6D, 0x6E,
    0x00, 0x04, 0x0D, 0x73, 0x65, 0x67, 0x6D, 0x65, 0x6E, 0x74, 0x5F, 0x62, 0x79, 0x74, 0x65, 0x73, 0x00,
    0x05, 0x05, 0x67, 0x6C, 0x79, 0x70, 0x68, 0x00, 0x06, 0x11, 0x65, 0x76, 0x65, 0x6E, 0x74, 0x5F, 0x63,
    0x6F, 0x64, 0x65, 0x5F, 0x62, 0x75, 0x66, 0x66, 0x65, 0x72, 0x00, 0x07, 0x0D, 0x6B, 0x65, 0x79, 0x5F,
    0x66, 0x6F, 0x72, 0x5F, 0x65, 0x76, 0x65, 0x6E, 0x74, 0x00, 0x08, 0x0A, 0x1C, 0x09, 0x02, 0x00, 0x0B,
    0x02, 0x00, 0x0B, 0x02, 0x00, 0x0B, 0x02, 0x00, 0x0B, 0x02, 0x00, 0x0B, 0x02, 0x00, 0x0B, 0x02, 0x00,
    0x0B, 0x02, 0x00, 0x0B, 0x02, 0x00, 0x0B};
const PageParts page_parts{module, {}, "start();", "body{}"};

void check_page_round_trip(const SegmentImage& image)
{
    const std::string page = html_page(image, page_parts);
    auto back = std::make_unique<SegmentImage>();
    check(read_html_page({reinterpret_cast<const std::uint8_t*>(page.data()), page.size()}, *back).ok(),
          "the page of a block just built is refused");
    check(*back == image, "the page of a block gives another segment back");
}

void check_packing(Bytes lines)
{
    Findings findings;
    lint_document(lines, findings);
    check_findings(findings, lines);
    auto image = std::make_unique<SegmentImage>();
    const auto built = build_segment(lines, title, *image);
    if (!built.ok()) {
        check(!built.error()->reason.empty(), "a refused block without a reason");
        check(measure_block(lines).block_bytes > measure_block(lines).room, "a block refused that fits");
        return;
    }
    check(measure_block(lines).block_bytes <= measure_block(lines).room, "a block built that does not fit");
    check_block(*image, lines);
    check_unpacked(*image, lines);
    check_page_round_trip(*image);
}

// The readings a document can be given: every encoding, with the formats,
// tab stops and wrapping in turn.
std::vector<DocumentOptions> readings()
{
    std::vector<DocumentOptions> all;
    for (const Encoding encoding : encodings) {
        for (const InputFormat from : {InputFormat::automatic, InputFormat::selfdoc, InputFormat::text,
                                       InputFormat::terminal, InputFormat::markdown}) {
            DocumentOptions options;
            options.encoding = encoding;
            options.from = from;
            all.push_back(options);
        }
    }
    DocumentOptions kept;
    kept.tab_width.reset();
    kept.wrap_width = 20;
    all.push_back(kept);
    return all;
}

void check_document(Bytes input, const DocumentOptions& options)
{
    const auto read = read_document(input, options, "fuzz");
    if (!read.ok()) {
        const Error& error = *read.error();
        check(!error.reason.empty() && error.line >= 1 && error.column >= 1,
              "a reading error without its place and reason");
        return;
    }
    const Document& document = read.value();
    for (const Finding& finding : document.findings.kept())
        check(!finding.message.empty() && finding.line >= 1 && finding.column >= 1,
              "a finding of the reading without its place");
    check_lines(document.lines);
    // Wrapping adds lines, and Markdown is laid out anew; terminal text
    // keeps its lines.
    if (options.wrap_width || options.from == InputFormat::markdown)
        return;
    check(document.input_lines == line_ends(document.lines),
          "lines counted as the author does not count them");
    check_packing(document.lines);
}

void check_title(Bytes input)
{
    const std::string text(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                              input.size(), title_text_length + 8)));
    Findings findings;
    const auto row = make_title(text, findings);
    if (!row.ok()) {
        check(!row.error()->reason.empty(), "a refused title without a reason");
        return;
    }
    check(row.value().size() <= title_text_length, "a title longer than its row");
    // Typed control characters are refused; glyphs of the low bytes are not.
    check(std::none_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
          "a title with a control character");
}

// The bytes as the block of a segment whose header nobody checked.
void check_damaged_segment(Bytes input)
{
    auto image = std::make_unique<SegmentImage>();
    image->fill(0);
    std::copy_n(input.begin(), std::min<std::size_t>(input.size(), segment_size - block_address),
                image->begin() + block_address);
    const auto read = read_segment(*image);
    if (!read.ok()) {
        check(!read.error()->reason.empty(), "a damaged segment refused without a reason");
        return;
    }
    const PackedDocument& unpacked = read.value();
    check(unpacked.text.size() >= end_of_file_line.size() && unpacked.line_count >= 1 &&
              unpacked.block_end <= block_limit,
          "a segment read back with impossible sizes");
}

// The bytes as a packed program of each target: the readers check every
// size before they use it.
void check_damaged_programs(Bytes input)
{
    const auto section = find_segment_section(input);
    if (section.ok())
        check(section.value().offset + section.value().size <= input.size(), "a section outside its file");
    else
        check(!section.error()->reason.empty(), "an executable refused without a reason");
    const auto loaded = load_dos_program(input);
    if (!loaded.ok()) {
        check(!loaded.error()->reason.empty(), "a DOS program refused without a reason");
        return;
    }
    const auto read = read_segment(*loaded.value().image, loaded.value().layout);
    if (read.ok())
        check(read.value().block_end <= block_limit && read.value().block_end <= image_address + input.size(),
              "a DOS program whose block lies past its segment or its file");
}

void check_read_page(const std::string& page)
{
    auto image = std::make_unique<SegmentImage>();
    const auto placed =
        read_html_page({reinterpret_cast<const std::uint8_t*>(page.data()), page.size()}, *image);
    if (!placed.ok()) {
        check(!placed.error()->reason.empty(), "a damaged page refused without a reason");
        return;
    }
    const auto read = read_segment(*image);
    if (!read.ok()) {
        check(!read.error()->reason.empty(), "a damaged page's block refused without a reason");
        return;
    }
    check(read.value().text.size() >= end_of_file_line.size() && read.value().line_count >= 1 &&
              read.value().block_end <= segment_size,
          "a page read back with impossible sizes");
}

// The bytes as an HTML page between its module and its script, and as the
// block piece of a page that holds the signature.
void check_damaged_pages(Bytes input)
{
    const std::string head = "<!DOCTYPE html>\n<script type=\"application/wasm\" id=\"viewer-module\">" +
                             base64_encoded(module) + "</script>\n";
    const std::string script = "<script>start();</script>\n";
    check_read_page(head + std::string(input.begin(), input.end()) + script);
    const std::string piece =
        "<script type=\"application/octet-stream\" class=\"segment-piece\" data-address=\"";
    const Bytes signature(reinterpret_cast<const std::uint8_t*>(segment_signature), signature_length);
    check_read_page(head + piece + "0x0100\">" + base64_encoded(signature) + "</script>\n" + piece +
                    "0x0CE9\">" + base64_encoded(input) + "</script>\n" + script);
}

} // namespace
} // namespace selfdoc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selfdoc;
    using namespace selfdoc::fuzz;
    const Bytes input(data, size);
    static const std::vector<DocumentOptions> all = readings();
    for (const DocumentOptions& options : all)
        check_document(input, options);
    check_title(input);
    check_damaged_segment(input);
    check_damaged_programs(input);
    check_damaged_pages(input);
    // The bytes as a page's viewer module: validated or refused with a reason.
    if (const auto module = validated_wasm_module(input); !module.ok())
        check(!module.error()->reason.empty(), "a module refused without a reason");
    return 0;
}

#include "maker/dos_program.h"

#include <algorithm>
#include <cassert>

#include "state/document_block.h"

namespace selfdoc {

namespace {

constexpr std::size_t page_length = 512;
constexpr std::uint16_t header_paragraphs = mz_header_length / paragraph_length;
// The program prefix lies 0x10 paragraphs below the load segment.
constexpr std::size_t prefix_paragraphs = 0x10;
constexpr std::size_t segment_paragraphs = segment_size / paragraph_length;
constexpr std::uint16_t stack_top = 0xFFFE;
// The layout record: the title row, the block, and in the two-segment
// layout the data paragraph.
constexpr std::size_t one_segment_record_length = 4;
constexpr std::size_t record_length = 6;
// Where each layout has its entry: the load module's first byte, as an
// offset in the code segment and a segment relative to the load segment.
constexpr std::uint16_t entry_offset = 0x0000;
constexpr std::uint16_t entry_segment = 0x0000;
constexpr std::uint16_t one_segment_entry_offset = image_address;
constexpr std::uint16_t one_segment_entry_segment = 0xFFF0; // the program prefix's

// Header words by their offset.
constexpr std::size_t last_page_word = 0x02;
constexpr std::size_t pages_word = 0x04;
constexpr std::size_t header_paragraphs_word = 0x08;
constexpr std::size_t minimum_allocation_word = 0x0A;
constexpr std::size_t stack_segment_word = 0x0E;
constexpr std::size_t entry_offset_word = 0x14;
constexpr std::size_t entry_segment_word = 0x16;

void put_word(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::size_t paragraphs(std::size_t length)
{
    return (length + paragraph_length - 1) / paragraph_length;
}

// The words both layouts share: the sizes of a file of the load module's
// length, no relocations, no checksum, all the memory there is at most.
MzHeader common_header(std::size_t load_module_length)
{
    const std::size_t file_length = mz_header_length + load_module_length;
    MzHeader header{};
    header[0] = 'M';
    header[1] = 'Z';
    put_word(header, last_page_word, file_length % page_length);
    put_word(header, pages_word, (file_length + page_length - 1) / page_length);
    put_word(header, 0x06, 0); // relocation entries
    put_word(header, header_paragraphs_word, header_paragraphs);
    put_word(header, 0x0C, 0xFFFF);
    put_word(header, 0x10, stack_top);
    put_word(header, 0x12, 0);                // checksum
    put_word(header, 0x18, mz_header_length); // the empty relocation table
    put_word(header, 0x1A, 0);                // overlay number
    return header;
}

// The paragraphs beyond the load module that reach end_paragraph, counted
// from the load segment.
std::size_t extra_paragraphs(std::size_t end_paragraph, std::size_t load_module_length)
{
    const std::size_t module = paragraphs(load_module_length);
    return module < end_paragraph ? end_paragraph - module : 0;
}

} // namespace

MzHeader mz_header(DosModulePlace place)
{
    MzHeader header = common_header(place.length);
    const std::size_t data_segment = place.data_paragraph - prefix_paragraphs;
    std::size_t extra = extra_paragraphs(data_segment + segment_paragraphs, place.length);
    // One paragraph more asked for keeps the end-of-file byte out of the word.
    if ((extra & 0xFF) == end_of_file_byte)
        ++extra;
    put_word(header, minimum_allocation_word, extra);
    put_word(header, stack_segment_word, data_segment);
    put_word(header, entry_offset_word, entry_offset);
    put_word(header, entry_segment_word, entry_segment);
    return header;
}

MzHeader one_segment_mz_header(std::size_t load_module_length)
{
    MzHeader header = common_header(load_module_length);
    // From the load segment: 0x10 paragraphs more than the prefix's segment.
    put_word(header, minimum_allocation_word, extra_paragraphs(segment_paragraphs, load_module_length));
    put_word(header, stack_segment_word, one_segment_entry_segment);
    put_word(header, entry_offset_word, one_segment_entry_offset);
    put_word(header, entry_segment_word, one_segment_entry_segment);
    return header;
}

DosModulePlace place_dos_module(std::size_t code_paragraphs, std::size_t data_length)
{
    for (std::size_t data_paragraph = code_paragraphs;; ++data_paragraph) {
        const DosModulePlace place{data_paragraph, data_paragraph * paragraph_length + data_length};
        const MzHeader header = mz_header(place);
        if (std::find(header.begin(), header.end(), end_of_file_byte) == header.end())
            return place;
        // A page more leaves a count of 26 pages, a paragraph more any other word.
        assert(data_paragraph < code_paragraphs + page_length / paragraph_length + 1);
    }
}

bool read_dos_layout(std::span<const std::uint8_t> load_module, SegmentLayout& layout, std::string& reason)
{
    if (load_module.size() < dos_layout_offset + record_length) {
        reason = "it is too short to hold its layout record";
        return false;
    }
    layout.title_line = word_at(load_module, dos_layout_offset);
    layout.block = word_at(load_module, dos_layout_offset + 2);
    const std::size_t data_start = word_at(load_module, dos_layout_offset + 4) * paragraph_length;
    if (data_start < dos_layout_offset + record_length || data_start > load_module.size() ||
        layout.block != image_address + (load_module.size() - data_start) ||
        layout.title_line < image_address || layout.title_line + title_line_length > layout.block) {
        reason = "its layout record does not match its size";
        return false;
    }
    const auto before_stub_end = load_module.begin() + type_stub_end_offset;
    if (std::find(load_module.begin(), before_stub_end, end_of_file_byte) != before_stub_end ||
        *before_stub_end != end_of_file_byte) {
        reason = "the text that typing it shows does not end in front of its layout record";
        return false;
    }
    return true;
}

std::vector<std::uint8_t> make_dos_program(std::span<const std::uint8_t> load_module, SegmentLayout layout,
                                           const SegmentImage& image)
{
    const std::size_t code_paragraphs = word_at(load_module, dos_layout_offset + 4);
    const auto code = load_module.first(code_paragraphs * paragraph_length);
    const auto data = load_module.subspan(code.size());
    const std::size_t table = word_at(image, layout.block + DocumentBlock::line_table_address_offset);
    const std::size_t lines = word_at(image, layout.block + DocumentBlock::line_count_offset);
    const std::size_t block_end = table + 2 * lines;
    const DosModulePlace place = place_dos_module(code_paragraphs, block_end - image_address);

    std::vector<std::uint8_t> program;
    program.reserve(mz_header_length + place.length);
    const MzHeader header = mz_header(place);
    program.insert(program.end(), header.begin(), header.end());
    program.insert(program.end(), code.begin(), code.end());
    program.resize(mz_header_length + place.data_paragraph * paragraph_length, 0);
    const std::size_t data_start = program.size();
    program.insert(program.end(), data.begin(), data.end());
    const auto title = image.begin() + layout.title_line;
    std::copy(title, title + title_line_length,
              program.begin() + static_cast<std::ptrdiff_t>(data_start + layout.title_line - image_address));
    program.insert(program.end(), image.begin() + layout.block,
                   image.begin() + static_cast<std::ptrdiff_t>(block_end));
    put_word(program, mz_header_length + dos_layout_offset + 4, place.data_paragraph);
    return program;
}

bool is_mz_program(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

namespace {

// The bytes of a load module that fill the data segment from 0x0100, by
// the layout its entry names. Empty with the reason when it has none.
std::span<const std::uint8_t> data_part(std::span<const std::uint8_t> program,
                                        std::span<const std::uint8_t> module, std::string& reason)
{
    const std::uint16_t offset = word_at(program, entry_offset_word);
    const std::uint16_t segment = word_at(program, entry_segment_word);
    if (offset == one_segment_entry_offset && segment == one_segment_entry_segment) {
        if (module.size() < dos_layout_offset + one_segment_record_length) {
            reason = "is not a selfdoc DOS program (it has no layout record)";
            return {};
        }
        return module;
    }
    if (offset != entry_offset || segment != entry_segment) {
        reason = "is not a selfdoc DOS program (its entry is not the first byte of its load module)";
        return {};
    }
    if (module.size() < dos_layout_offset + record_length) {
        reason = "is not a selfdoc DOS program (it has no layout record)";
        return {};
    }
    const std::size_t data_paragraph = word_at(module, dos_layout_offset + 4);
    const std::size_t data_start = data_paragraph * paragraph_length;
    if (data_start < dos_layout_offset + record_length || data_start >= module.size() ||
        word_at(program, stack_segment_word) != ((data_paragraph - prefix_paragraphs) & 0xFFFF)) {
        reason = "is not a selfdoc DOS program (its layout record and its stack disagree on its data)";
        return {};
    }
    return module.subspan(data_start);
}

} // namespace

bool load_dos_program(std::span<const std::uint8_t> program, SegmentImage& image, SegmentLayout& layout,
                      std::string& reason)
{
    if (!is_mz_program(program) || program.size() < mz_header_length) {
        reason = "is not a DOS executable";
        return false;
    }
    const std::size_t header_length = word_at(program, header_paragraphs_word) * paragraph_length;
    if (header_length < mz_header_length || header_length > program.size()) {
        reason = "is not a selfdoc DOS program (its header does not fit)";
        return false;
    }
    const auto module = program.subspan(header_length);
    const auto data = data_part(program, module, reason);
    if (data.empty())
        return false;
    if (data.size() > segment_size - image_address) {
        reason = "is not a selfdoc DOS program (its data does not fit one segment)";
        return false;
    }
    layout.title_line = word_at(module, dos_layout_offset);
    layout.block = word_at(module, dos_layout_offset + 2);
    if (layout.title_line < image_address || layout.title_line + title_line_length > layout.block ||
        layout.block >= image_address + data.size()) {
        reason = "is not a selfdoc DOS program (its layout record does not fit)";
        return false;
    }
    image.fill(0);
    std::copy(data.begin(), data.end(), image.begin() + image_address);
    return true;
}

} // namespace selfdoc

#include "maker/dos_program.h"

#include <algorithm>

#include "state/document_block.h"

namespace selfdoc {

namespace {

constexpr std::size_t page_length = 512;
constexpr std::size_t paragraph_length = 16;
constexpr std::uint16_t header_paragraphs = mz_header_length / paragraph_length;
// The segment of the program prefix, relative to the load segment, which
// lies 0x10 paragraphs above it.
constexpr std::uint16_t prefix_segment = 0xFFF0;
constexpr std::uint16_t stack_top = 0xFFFE;
// Paragraphs from the load segment to the end of the prefix's segment.
constexpr std::size_t segment_paragraphs = 0x1000;

void put_word(MzHeader& header, std::size_t offset, std::size_t value)
{
    header[offset] = static_cast<std::uint8_t>(value & 0xFF);
    header[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

} // namespace

MzHeader mz_header(std::size_t load_module_length)
{
    const std::size_t file_length = mz_header_length + load_module_length;
    const std::size_t module_paragraphs = (load_module_length + paragraph_length - 1) / paragraph_length;
    MzHeader header{};
    header[0] = 'M';
    header[1] = 'Z';
    put_word(header, 0x02, file_length % page_length);
    put_word(header, 0x04, (file_length + page_length - 1) / page_length);
    put_word(header, 0x06, 0); // relocation entries
    put_word(header, 0x08, header_paragraphs);
    put_word(header, 0x0A,
             module_paragraphs < segment_paragraphs ? segment_paragraphs - module_paragraphs : 0);
    put_word(header, 0x0C, 0xFFFF);
    put_word(header, 0x0E, prefix_segment);
    put_word(header, 0x10, stack_top);
    put_word(header, 0x12, 0); // checksum
    put_word(header, 0x14, image_address);
    put_word(header, 0x16, prefix_segment);
    put_word(header, 0x18, mz_header_length); // the empty relocation table
    put_word(header, 0x1A, 0);                // overlay number
    return header;
}

namespace {

// The two words of the layout record of a load module, when it has one.
bool read_layout_record(std::span<const std::uint8_t> load_module, SegmentLayout& layout)
{
    const std::size_t record = dos_layout_address - image_address;
    if (load_module.size() < record + 4)
        return false;
    layout.title_line = word_at(load_module, record);
    layout.block = word_at(load_module, record + 2);
    return true;
}

} // namespace

bool read_dos_layout(std::span<const std::uint8_t> load_module, SegmentLayout& layout, std::string& reason)
{
    if (!read_layout_record(load_module, layout)) {
        reason = "it is too short to hold its layout record";
        return false;
    }
    if (layout.block != image_address + load_module.size() || layout.title_line < dos_layout_address + 4 ||
        layout.title_line + title_line_length > layout.block) {
        reason = "its layout record does not match its size";
        return false;
    }
    return true;
}

std::vector<std::uint8_t> make_dos_program(std::span<const std::uint8_t> load_module, SegmentLayout layout,
                                           const SegmentImage& image)
{
    const std::size_t table = word_at(image, layout.block + DocumentBlock::line_table_address_offset);
    const std::size_t lines = word_at(image, layout.block + DocumentBlock::line_count_offset);
    const std::size_t block_end = table + 2 * lines;
    const std::size_t module_length = block_end - image_address;

    std::vector<std::uint8_t> program;
    program.reserve(mz_header_length + module_length);
    const MzHeader header = mz_header(module_length);
    program.insert(program.end(), header.begin(), header.end());
    program.insert(program.end(), load_module.begin(), load_module.end());
    const auto title = image.begin() + layout.title_line;
    std::copy(title, title + title_line_length,
              program.begin() +
                  static_cast<std::ptrdiff_t>(mz_header_length + layout.title_line - image_address));
    program.insert(program.end(), image.begin() + layout.block,
                   image.begin() + static_cast<std::ptrdiff_t>(block_end));
    return program;
}

bool is_mz_program(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

bool load_dos_program(std::span<const std::uint8_t> program, SegmentImage& image, SegmentLayout& layout,
                      std::string& reason)
{
    if (!is_mz_program(program) || program.size() < mz_header_length) {
        reason = "is not a DOS executable";
        return false;
    }
    const std::size_t header_length = static_cast<std::size_t>(word_at(program, 0x08)) * paragraph_length;
    if (header_length < mz_header_length || header_length > program.size() ||
        program.size() - header_length > segment_size - image_address) {
        reason = "is not a selfdoc DOS program (its header does not fit a one-segment viewer)";
        return false;
    }
    const auto module = program.subspan(header_length);
    if (!read_layout_record(module, layout)) {
        reason = "is not a selfdoc DOS program (it has no layout record)";
        return false;
    }
    if (layout.title_line + title_line_length > layout.block ||
        layout.block >= image_address + module.size()) {
        reason = "is not a selfdoc DOS program (its layout record does not fit)";
        return false;
    }
    image.fill(0);
    std::copy(module.begin(), module.end(), image.begin() + image_address);
    return true;
}

} // namespace selfdoc

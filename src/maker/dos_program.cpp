#include "maker/dos_program.h"

#include <algorithm>
#include <string>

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
// The layout record: two words.
constexpr std::size_t layout_record_length = 4;

// The header words a loaded program is held to, with the names messages give them.
struct HeaderField {
    std::size_t offset;
    const char* name;
};
constexpr HeaderField fixed_fields[] = {
    {0x06, "relocation entries"}, {0x08, "header paragraphs"}, {0x0A, "minimum allocation (paragraphs)"},
    {0x0E, "initial SS"},         {0x10, "initial SP"},        {0x14, "initial IP"},
    {0x16, "initial CS"},
};

void put_word(MzHeader& header, std::size_t offset, std::size_t value)
{
    header[offset] = static_cast<std::uint8_t>(value & 0xFF);
    header[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

Error refused(const std::string& what)
{
    return Error{"", 0, 0, "is not a selfdoc DOS program (" + what + ")"};
}

// The two words of the layout record of a load module, when it has one.
bool read_layout_record(std::span<const std::uint8_t> load_module, SegmentLayout& layout)
{
    const std::size_t record = dos_layout_address - image_address;
    if (load_module.size() < record + layout_record_length)
        return false;
    layout.title_line = word_at(load_module, record);
    layout.block = word_at(load_module, record + 2);
    return true;
}

// The file length the header's page count and last-page bytes give.
std::size_t length_in_header(std::span<const std::uint8_t> program)
{
    const std::size_t last = word_at(program, 0x02);
    const std::size_t pages = word_at(program, 0x04);
    if (pages == 0)
        return 0;
    return (pages - 1) * page_length + (last == 0 ? page_length : last);
}

Result<Done> check_size(std::span<const std::uint8_t> program)
{
    if (word_at(program, 0x02) >= page_length)
        return refused("its MZ header gives " + std::to_string(word_at(program, 0x02)) +
                       " bytes in the last page, more than a page holds");
    const std::size_t length = length_in_header(program);
    if (length > program.size())
        return Error{"", 0, 0,
                     "is cut short: its MZ header gives " + std::to_string(length) + " bytes, the file has " +
                         std::to_string(program.size())};
    if (length != program.size())
        return refused("its MZ header gives " + std::to_string(length) + " bytes, but the file has " +
                       std::to_string(program.size()));
    if (program.size() - mz_header_length > segment_size - image_address)
        return refused("its load module of " + std::to_string(program.size() - mz_header_length) +
                       " bytes is larger than the segment it runs in");
    return Done{};
}

// The header words of a program mkselfdoc writes for a load module of the
// file's size, and a maximum allocation no smaller than the minimum.
Result<Done> check_header(std::span<const std::uint8_t> program)
{
    const MzHeader expected = mz_header(program.size() - mz_header_length);
    for (const HeaderField& field : fixed_fields) {
        const std::uint16_t value = word_at(program, field.offset);
        const std::uint16_t wanted = word_at(expected, field.offset);
        if (value != wanted)
            return refused("its MZ header gives " + std::string(field.name) + " as " + std::to_string(value) +
                           ", where a selfdoc program has " + std::to_string(wanted));
    }
    if (word_at(program, 0x0C) < word_at(program, 0x0A))
        return refused("its MZ header gives a maximum allocation below the minimum");
    return Done{};
}

// The layout record inside the load module, and the block ending with it.
Result<SegmentLayout> check_layout(std::span<const std::uint8_t> module)
{
    SegmentLayout layout;
    if (!read_layout_record(module, layout))
        return refused("it has no layout record");
    const std::size_t module_end = image_address + module.size();
    if (layout.title_line < dos_layout_address + layout_record_length ||
        std::size_t{layout.title_line} + title_line_length > layout.block ||
        std::size_t{layout.block} + block_header_length > module_end)
        return refused("its layout record does not fit its load module");
    const std::size_t block = layout.block - image_address;
    const std::size_t table = word_at(module, block + DocumentBlock::line_table_address_offset);
    const std::size_t lines = word_at(module, block + DocumentBlock::line_count_offset);
    if (table + 2 * lines != module_end)
        return refused("its document block does not end where the file does");
    return layout;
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

Result<SegmentLayout> read_dos_layout(std::span<const std::uint8_t> load_module)
{
    SegmentLayout layout;
    if (!read_layout_record(load_module, layout))
        return Error{"", 0, 0, "it is too short to hold its layout record"};
    if (layout.block != image_address + load_module.size() || layout.title_line < dos_layout_address + 4 ||
        layout.title_line + title_line_length > layout.block)
        return Error{"", 0, 0, "its layout record does not match its size"};
    return layout;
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

Result<LoadedDosProgram> load_dos_program(std::span<const std::uint8_t> program)
{
    if (!is_mz_program(program) || program.size() < mz_header_length)
        return Error{"", 0, 0, "is not a DOS executable"};
    if (const auto size = check_size(program); !size.ok())
        return size.failure();
    if (const auto header = check_header(program); !header.ok())
        return header.failure();
    const auto module = program.subspan(mz_header_length);
    const auto layout = check_layout(module);
    if (!layout.ok())
        return layout.failure();
    auto image = std::make_unique<SegmentImage>();
    image->fill(0);
    std::copy(module.begin(), module.end(), image->begin() + image_address);
    return LoadedDosProgram{std::move(image), layout.value()};
}

} // namespace selfdoc

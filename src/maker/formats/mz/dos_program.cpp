#include "maker/formats/mz/dos_program.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "maker/base/little_endian.h"
#include "maker/codec/segment_view.h"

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
constexpr std::size_t maximum_allocation_word = 0x0C;
constexpr std::size_t stack_segment_word = 0x0E;
constexpr std::size_t entry_offset_word = 0x14;
constexpr std::size_t entry_segment_word = 0x16;

// The header words a loaded program is held to, with the names messages
// give them.
struct HeaderField {
    std::size_t offset;
    const char* name;
};
constexpr HeaderField fixed_fields[] = {
    {0x06, "relocation entries"},
    {header_paragraphs_word, "header paragraphs"},
    {minimum_allocation_word, "minimum allocation (paragraphs)"},
    {stack_segment_word, "initial SS"},
    {0x10, "initial SP"},
    {entry_offset_word, "initial IP"},
    {entry_segment_word, "initial CS"},
};

std::size_t paragraphs(std::size_t length)
{
    return (length + paragraph_length - 1) / paragraph_length;
}

// The layout record's words: the title row and the block, then the
// paragraph of the data part (in the two-segment layout).
constexpr std::size_t data_paragraph_offset = dos_layout_offset + 4;

SegmentLayout recorded_layout(std::span<const std::uint8_t> module)
{
    return SegmentLayout{word_at(module, dos_layout_offset), word_at(module, dos_layout_offset + 2)};
}

// Whether typing bytes shows the text up to stub_end: the first
// end-of-file byte stands there.
bool typing_stops_at(std::span<const std::uint8_t> bytes, std::size_t stub_end)
{
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(stub_end);
    return std::find(bytes.begin(), end, end_of_file_byte) == end && *end == end_of_file_byte;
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
    put_word(header, maximum_allocation_word, 0xFFFF);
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

Error refused(const std::string& what)
{
    return Error::because("is not a selfdoc DOS program (" + what + ")");
}

// The file length the header's page count and last-page bytes give.
std::size_t length_in_header(std::span<const std::uint8_t> program)
{
    const std::size_t last = word_at(program, last_page_word);
    const std::size_t pages = word_at(program, pages_word);
    if (pages == 0)
        return 0;
    return (pages - 1) * page_length + (last == 0 ? page_length : last);
}

Result<Done> check_size(std::span<const std::uint8_t> program)
{
    if (word_at(program, last_page_word) >= page_length)
        return refused("its MZ header gives " + std::to_string(word_at(program, last_page_word)) +
                       " bytes in the last page, more than a page holds");
    const std::size_t length = length_in_header(program);
    if (length > program.size())
        return Error::because("is cut short: its MZ header gives " + std::to_string(length) +
                              " bytes, the file has " + std::to_string(program.size()));
    if (length != program.size())
        return refused("its MZ header gives " + std::to_string(length) + " bytes, but the file has " +
                       std::to_string(program.size()));
    return Done{};
}

// The header words of a program mkselfdoc writes, and a maximum allocation
// no smaller than the minimum.
Result<Done> check_header(std::span<const std::uint8_t> program, const MzHeader& expected)
{
    for (const HeaderField& field : fixed_fields) {
        const std::uint16_t value = word_at(program, field.offset);
        const std::uint16_t wanted = word_at(expected, field.offset);
        if (value != wanted)
            return refused("its MZ header gives " + std::string(field.name) + " as " + std::to_string(value) +
                           ", where a selfdoc program has " + std::to_string(wanted));
    }
    if (word_at(program, maximum_allocation_word) < word_at(program, minimum_allocation_word))
        return refused("its MZ header gives a maximum allocation below the minimum");
    return Done{};
}

// A load module's parts as its entry names its layout.
struct ModuleParts {
    bool one_segment = false;
    std::size_t data_paragraph = 0;
    std::span<const std::uint8_t> data; // what fills the data segment from 0x0100
};

Result<ModuleParts> module_parts(std::span<const std::uint8_t> program, std::span<const std::uint8_t> module)
{
    const std::uint16_t offset = word_at(program, entry_offset_word);
    const std::uint16_t segment = word_at(program, entry_segment_word);
    if (offset == one_segment_entry_offset && segment == one_segment_entry_segment) {
        if (module.size() < dos_layout_offset + one_segment_record_length)
            return refused("it has no layout record");
        return ModuleParts{true, 0, module};
    }
    if (offset != entry_offset || segment != entry_segment)
        return refused("its entry is not the first byte of its load module");
    if (module.size() < dos_layout_offset + record_length)
        return refused("it has no layout record");
    const std::size_t data_paragraph = word_at(module, data_paragraph_offset);
    const std::size_t data_start = data_paragraph * paragraph_length;
    if (data_start < dos_layout_offset + record_length || data_start >= module.size())
        return refused("its layout record places its data outside its load module");
    return ModuleParts{false, data_paragraph, module.subspan(data_start)};
}

// The layout record inside the data part.
Result<SegmentLayout> check_layout(std::span<const std::uint8_t> module, std::span<const std::uint8_t> data)
{
    const SegmentLayout layout = recorded_layout(module);
    const std::size_t data_end = image_address + data.size();
    if (layout.title_line < image_address ||
        std::size_t{layout.title_line} + title_line_length > layout.block ||
        std::size_t{layout.block} + block_header_length > data_end)
        return refused("its layout record does not fit its load module");
    return layout;
}

// Typing the program shows the text behind the entry: no end-of-file byte
// before the one that ends it, in the header or the load module.
Result<Done> check_typed_text(std::span<const std::uint8_t> program)
{
    if (!typing_stops_at(program, mz_header_length + type_stub_end_offset))
        return refused("typing it would not show the text behind its entry");
    return Done{};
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
        assert(data_paragraph < code_paragraphs + most_padding_paragraphs);
    }
}

Result<SegmentLayout> read_dos_layout(std::span<const std::uint8_t> load_module)
{
    if (load_module.size() < dos_layout_offset + record_length)
        return Error::because("it is too short to hold its layout record");
    const SegmentLayout layout = recorded_layout(load_module);
    const std::size_t data_start = word_at(load_module, data_paragraph_offset) * paragraph_length;
    if (data_start < dos_layout_offset + record_length || data_start > load_module.size() ||
        layout.block != image_address + (load_module.size() - data_start) ||
        layout.title_line < image_address || layout.title_line + title_line_length > layout.block)
        return Error::because("its layout record does not match its size");
    if (!typing_stops_at(load_module, type_stub_end_offset))
        return Error::because("the text that typing it shows does not end in front of its layout record");
    return layout;
}

std::size_t largest_dos_program(std::span<const std::uint8_t> load_module)
{
    const std::size_t code_paragraphs = load_module.size() >= dos_layout_offset + record_length
                                            ? word_at(load_module, data_paragraph_offset)
                                            : 0;
    return mz_header_length + (code_paragraphs + most_padding_paragraphs) * paragraph_length + block_limit -
           image_address;
}

std::vector<std::uint8_t> make_dos_program(std::span<const std::uint8_t> load_module, SegmentLayout layout,
                                           const SegmentImage& image)
{
    const std::size_t code_paragraphs = word_at(load_module, data_paragraph_offset);
    const auto code = load_module.first(code_paragraphs * paragraph_length);
    const auto data = load_module.subspan(code.size());
    const auto view = SegmentView::read(image, layout);
    assert(view.ok());
    const std::size_t block_end = view.value().block_end();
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
    put_word(program, mz_header_length + data_paragraph_offset, place.data_paragraph);
    return program;
}

bool is_mz_program(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

Result<LoadedDosProgram> load_dos_program(std::span<const std::uint8_t> program)
{
    if (!is_mz_program(program) || program.size() < mz_header_length)
        return Error::because("is not a DOS executable");
    if (const auto size = check_size(program); !size.ok())
        return size.failure();
    const auto module = program.subspan(mz_header_length);
    const auto parts = module_parts(program, module);
    if (!parts.ok())
        return parts.failure();
    const ModuleParts& part = parts.value();
    const MzHeader expected = part.one_segment ? one_segment_mz_header(module.size())
                                               : mz_header({part.data_paragraph, module.size()});
    if (const auto header = check_header(program, expected); !header.ok())
        return header.failure();
    if (part.data.size() > segment_size - image_address)
        return refused("its data part of " + std::to_string(part.data.size()) +
                       " bytes is larger than the segment it runs in");
    if (!part.one_segment) {
        if (const auto typed = check_typed_text(program); !typed.ok())
            return typed.failure();
    }
    const auto layout = check_layout(module, part.data);
    if (!layout.ok())
        return layout.failure();
    auto image = std::make_unique<SegmentImage>();
    image->fill(0);
    std::copy(part.data.begin(), part.data.end(), image->begin() + image_address);
    const auto view = SegmentView::read(*image, layout.value());
    if (!view.ok())
        return view.failure();
    if (view.value().block_end() != image_address + part.data.size())
        return refused("its document block does not end where the file does");
    return LoadedDosProgram{std::move(image), layout.value()};
}

} // namespace selfdoc

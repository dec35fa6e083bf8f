#include "maker/formats/mz/dos_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "maker/base/little_endian.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/packed_viewer.h"
#include "maker/front/targets.h"

namespace selfdoc {
namespace {

// The file length an MZ header's page count and last-page bytes give.
std::size_t file_length_of(const MzHeader& header)
{
    const std::size_t last = word_at(header, 0x02);
    return (std::size_t{word_at(header, 0x04)} - 1) * 512 + (last == 0 ? 512 : last);
}

bool holds_end_of_file_byte(const MzHeader& header)
{
    return std::find(header.begin(), header.end(), end_of_file_byte) != header.end();
}

TEST(MzHeader, FieldsFollowFromWhereTheDataLiesAndTheLength)
{
    struct Case {
        DosModulePlace place;
        std::uint16_t last_page, pages, min_extra, stack_segment;
    };
    const Case cases[] = {
        // 622 paragraphs of code, 1,536 bytes of data, a block of 40 bytes
        {{0x26E, 0x26E0 + 1536 + 40}, 0x148, 23, 0x0F8D, 0x025E},
        {{0x100, 4544}, 0, 9, 0x10F0 - 284, 0x00F0}, // a file of exactly nine pages
        {{0x100, 4545}, 1, 10, 0x10F0 - 285, 0x00F0},
        // 0x10F0 paragraphs less the module's 0x1D6 would be ...1A: one more
        {{0x100, 7520}, 0x1A0, 15, 0x0F1B, 0x00F0},
    };
    for (const Case& c : cases) {
        const MzHeader header = mz_header(c.place);
        EXPECT_EQ(header[0], 'M');
        EXPECT_EQ(header[1], 'Z');
        EXPECT_EQ(word_at(header, 0x02), c.last_page) << c.place.length;
        EXPECT_EQ(word_at(header, 0x04), c.pages) << c.place.length;
        EXPECT_EQ(word_at(header, 0x0A), c.min_extra) << c.place.length;
        EXPECT_EQ(word_at(header, 0x0E), c.stack_segment) << c.place.length;
    }
    const MzHeader header = mz_header(cases[0].place);
    const std::uint16_t fixed[][2] = {{0x06, 0}, {0x08, 4},      {0x0C, 0xFFFF}, {0x10, 0xFFFE}, {0x12, 0},
                                      {0x14, 0}, {0x16, 0x0000}, {0x18, 0x0040}, {0x1A, 0}};
    for (const auto& [offset, value] : fixed)
        EXPECT_EQ(word_at(header, offset), value) << offset;
    for (std::size_t i = 0x1C; i < mz_header_length; ++i)
        EXPECT_EQ(header[i], 0) << i;
}

TEST(MzHeader, OfTheOneSegmentLayoutRunsInTheSegmentOfTheProgramPrefix)
{
    const MzHeader header = one_segment_mz_header(47141); // 47,205 bytes of file; 2,947 paragraphs
    const std::uint16_t words[][2] = {{0x02, 101},    {0x04, 93},     {0x06, 0},      {0x08, 4},
                                      {0x0A, 1149},   {0x0C, 0xFFFF}, {0x0E, 0xFFF0}, {0x10, 0xFFFE},
                                      {0x14, 0x0100}, {0x16, 0xFFF0}, {0x18, 0x0040}};
    for (const auto& [offset, value] : words)
        EXPECT_EQ(word_at(header, offset), value) << offset;
}

// Typing a program shows its header, then the text behind the entry up to
// its end-of-file byte: no header holds that byte, for any length of data
// and block behind codes of several sizes, the one whose data segment
// would begin on a ...1Ah paragraph among them. The data goes on the first
// paragraph that keeps the byte out, the header describes the file, and
// the whole data segment is allocated.
TEST(MzHeader, HoldsNoEndOfFileByteForAnyLength)
{
    const std::size_t smallest_data = title_line_length + block_header_length + end_of_file_line.size() + 2;
    for (const std::size_t code_paragraphs : {0x15UL, 0x12AUL, 0x26EUL, 0x2FFUL}) {
        std::size_t most_padding = 0;
        for (std::size_t data = smallest_data; data <= segment_size - image_address; ++data) {
            const DosModulePlace place = place_dos_module(code_paragraphs, data);
            const MzHeader header = mz_header(place);
            ASSERT_FALSE(holds_end_of_file_byte(header)) << code_paragraphs << " " << data;
            ASSERT_EQ(place.length, place.data_paragraph * paragraph_length + data);
            ASSERT_EQ(file_length_of(header), mz_header_length + place.length) << data;
            const std::size_t data_segment = place.data_paragraph - 0x10;
            ASSERT_EQ(word_at(header, 0x0E), data_segment);
            const std::size_t allocated = (place.length + 15) / 16 + word_at(header, 0x0A);
            ASSERT_GE(allocated, data_segment + 0x1000) << data;
            ASSERT_LE(allocated, data_segment + 0x1001) << data;
            for (std::size_t earlier = code_paragraphs; earlier < place.data_paragraph; ++earlier)
                ASSERT_TRUE(holds_end_of_file_byte(mz_header({earlier, earlier * paragraph_length + data})));
            most_padding = std::max(most_padding, place.data_paragraph - code_paragraphs);
        }
        EXPECT_LE(most_padding, 33U) << code_paragraphs;
        EXPECT_GE(most_padding, 32U) << code_paragraphs; // a file of 26 pages takes a page more
    }
}

// A load module as the DOS build links it: code_paragraphs of code part
// (the entry, the text typing it shows, the record, code), then the data
// part from 0x0100 to the end of the title row.
std::vector<std::uint8_t> load_module(std::size_t code_paragraphs, std::size_t data_length)
{
    std::vector<std::uint8_t> module(code_paragraphs * paragraph_length + data_length, 0x90);
    const std::uint8_t entry[] = {0xE8, 0x40, 0x01, 0xCD, 0x21};
    std::copy(std::begin(entry), std::end(entry), module.begin());
    std::fill(module.begin() + 5, module.begin() + type_stub_end_offset, ' ');
    module[type_stub_end_offset] = end_of_file_byte;
    const auto block = static_cast<std::uint16_t>(image_address + data_length);
    put_word(module, dos_layout_offset, static_cast<std::uint16_t>(block - title_line_length));
    put_word(module, dos_layout_offset + 2, block);
    put_word(module, dos_layout_offset + 4, static_cast<std::uint16_t>(code_paragraphs));
    return module;
}

TEST(DosLayout, IsReadFromTheRecordAndCheckedAgainstTheSize)
{
    std::vector<std::uint8_t> module = load_module(0x30, 0x0F00);
    const auto read = read_dos_layout(module);
    ASSERT_TRUE(read.ok()) << read.error()->reason;
    const SegmentLayout layout = read.value();
    EXPECT_EQ(layout.title_line, 0x1000 - 80);
    EXPECT_EQ(layout.block, 0x1000);
    EXPECT_EQ(layout.text(), 0x100C);

    struct Damage {
        std::size_t offset;
        std::uint8_t value;
    };
    const Damage damages[] = {
        {dos_layout_offset + 2, 0xFF}, // a block that does not begin right behind the module
        {dos_layout_offset + 4, 0x31}, // a data part that does not begin where it says
        {dos_layout_offset + 4, 0x10}, // a data part inside the code part's record
        {dos_layout_offset + 1, 0x10}, // a title row behind the block
        {1, end_of_file_byte},         // typing stops in the entry's call
        {type_stub_end_offset, ' '},   // the text does not end in front of the record
    };
    for (const Damage& damage : damages) {
        std::vector<std::uint8_t> damaged = module;
        damaged[damage.offset] = damage.value;
        EXPECT_FALSE(read_dos_layout(damaged).ok()) << damage.offset;
    }
    EXPECT_FALSE(read_dos_layout(std::vector<std::uint8_t>(8, 0)).ok());
}

SegmentImage built_image(SegmentLayout layout, const std::string& text)
{
    SegmentImage image{};
    const std::vector<std::uint8_t> lines(text.begin(), text.end());
    const std::string title = "A title";
    const auto built =
        build_segment(lines, std::vector<std::uint8_t>(title.begin(), title.end()), image, layout);
    EXPECT_TRUE(built.ok()) << built.error()->reason;
    return image;
}

// Packs a document whose data and block come to data_length bytes and
// reads it back as info and unpack do.
TEST(DosProgram, IsMadeAndReadBackWithTheDataSegmentWhereTheHeaderSays)
{
    const std::size_t code_paragraphs = 0x26E;
    const std::vector<std::uint8_t> module = load_module(code_paragraphs, 0x0600);
    const auto read = read_dos_layout(module);
    ASSERT_TRUE(read.ok()) << read.error()->reason;
    const SegmentLayout layout = read.value();
    // A block of 0x1A0 - 25 bytes gives 0x25EA paragraphs of module and
    // 0x10 less would be the data segment: padding comes in.
    for (const std::size_t lines : {1UL, 40UL, 61UL, 200UL}) {
        std::string text;
        for (std::size_t i = 0; i < lines; ++i)
            text += "line " + std::to_string(i) + "\r\n";
        const SegmentImage image = built_image(layout, text);
        const std::vector<std::uint8_t> program = make_dos_program(module, layout, image);

        MzHeader header{};
        std::copy_n(program.begin(), mz_header_length, header.begin());
        EXPECT_FALSE(holds_end_of_file_byte(header)) << lines;
        EXPECT_EQ(file_length_of(header), program.size());
        const std::span<const std::uint8_t> written(program);
        const std::size_t data_paragraph = word_at(written, mz_header_length + dos_layout_offset + 4);
        EXPECT_EQ(word_at(header, 0x0E), data_paragraph - 0x10);
        EXPECT_TRUE(std::equal(module.begin(), module.begin() + code_paragraphs * paragraph_length - 1,
                               program.begin() + mz_header_length))
            << "the code part as linked";

        const auto loaded = load_dos_program(program);
        ASSERT_TRUE(loaded.ok()) << loaded.error()->reason;
        EXPECT_EQ(loaded.value().layout.title_line, layout.title_line);
        EXPECT_EQ(loaded.value().layout.block, layout.block);
        const SegmentImage& segment = *loaded.value().image;
        EXPECT_TRUE(std::equal(segment.begin() + layout.title_line, segment.end(),
                               image.begin() + layout.title_line));
        const auto document = read_segment(segment, loaded.value().layout);
        ASSERT_TRUE(document.ok()) << document.error()->reason;
        EXPECT_EQ(document.value().line_count, lines + 1);
        EXPECT_EQ(document.value().block_room, block_limit - layout.block);
    }
}

// A program of the older layout: everything in the segment of the program
// prefix, the entry at 0x0100 calling the code and then INT 20h, the record
// of two words at 0x023D, the title row and the block behind the code.
TEST(DosProgram, OfTheOneSegmentLayoutIsStillRead)
{
    const SegmentLayout layout{0x2C70, 0x2CC0};
    const SegmentImage image = built_image(layout, "first line\r\nsecond line\r\n");
    const std::size_t block_end = word_at(image, layout.block + 10) + 2 * word_at(image, layout.block + 8);
    std::vector<std::uint8_t> module(block_end - image_address, 0x90);
    const std::uint8_t entry[] = {0xE8, 0x3E, 0x01, 0xCD, 0x20};
    std::copy(std::begin(entry), std::end(entry), module.begin());
    std::fill(module.begin() + 5, module.begin() + type_stub_end_offset, ' ');
    module[type_stub_end_offset] = end_of_file_byte;
    put_word(module, dos_layout_offset, layout.title_line);
    put_word(module, dos_layout_offset + 2, layout.block);
    std::copy(image.begin() + layout.title_line, image.begin() + static_cast<std::ptrdiff_t>(block_end),
              module.begin() + (layout.title_line - image_address));
    const MzHeader header = one_segment_mz_header(module.size());
    std::vector<std::uint8_t> program(mz_header_length + module.size());
    std::copy(header.begin(), header.end(), program.begin());
    std::copy(module.begin(), module.end(), program.begin() + mz_header_length);

    const auto loaded = load_dos_program(program);
    ASSERT_TRUE(loaded.ok()) << loaded.error()->reason;
    const auto read = read_segment(*loaded.value().image, loaded.value().layout);
    ASSERT_TRUE(read.ok()) << read.error()->reason;
    const PackedDocument& document = read.value();
    EXPECT_EQ(std::string(document.text.begin(), document.text.end()),
              "first line\r\nsecond line\r\n        \x1A\r\n");
    EXPECT_EQ(std::string(document.title.begin(), document.title.begin() + 7), "A title");
    EXPECT_EQ(document.block_room, block_limit - layout.block);

    // An entry that is neither layout's.
    program[0x14] = 0x10;
    EXPECT_FALSE(load_dos_program(program).ok());
}

// A program of a small document on a load module of the DOS viewer's shape.
std::vector<std::uint8_t> small_dos_program()
{
    const std::vector<std::uint8_t> module = load_module(0x30, 0x0700);
    const SegmentLayout layout = read_dos_layout(module).value();
    return make_dos_program(module, layout, built_image(layout, "one\r\ntwo ~#1\r\n"));
}

TEST(DosProgram, DamagedProgramsAreRefusedNamingWhatIsWrong)
{
    struct Case {
        const char* name;
        void (*damage)(std::vector<std::uint8_t>& program);
        const char* reason_part;
    };
    const Case cases[] = {
        {"cut short", [](std::vector<std::uint8_t>& p) { p.pop_back(); },
         "is cut short: its MZ header gives"},
        {"longer than its header says", [](std::vector<std::uint8_t>& p) { p.push_back(0); },
         "bytes, but the file has"},
        {"nonsense page count", [](std::vector<std::uint8_t>& p) { put_word(p, 0x04, 0x7FFF); },
         "is cut short"},
        {"nonsense last page", [](std::vector<std::uint8_t>& p) { put_word(p, 0x02, 0x9000); },
         "more than a page holds"},
        {"500 relocations", [](std::vector<std::uint8_t>& p) { put_word(p, 0x06, 500); },
         "relocation entries as 500, where a selfdoc program has 0"},
        {"a longer header", [](std::vector<std::uint8_t>& p) { put_word(p, 0x08, 5); },
         "header paragraphs as 5"},
        {"minimum allocation 0xFFFF", [](std::vector<std::uint8_t>& p) { put_word(p, 0x0A, 0xFFFF); },
         "minimum allocation (paragraphs) as 65535"},
        {"maximum below minimum", [](std::vector<std::uint8_t>& p) { put_word(p, 0x0C, 1); },
         "maximum allocation below the minimum"},
        {"a stack that is not the data's", [](std::vector<std::uint8_t>& p) { put_word(p, 0x0E, 0x0100); },
         "initial SS"},
        {"another entry", [](std::vector<std::uint8_t>& p) { put_word(p, 0x14, 0x0200); },
         "entry is not the first byte"},
        {"data placed outside the module",
         [](std::vector<std::uint8_t>& p) { put_word(p, mz_header_length + dos_layout_offset + 4, 0x7000); },
         "places its data outside"},
        {"a block past the module",
         [](std::vector<std::uint8_t>& p) { put_word(p, mz_header_length + dos_layout_offset + 2, 0x9000); },
         "layout record does not fit"},
        {"a title row behind the block",
         [](std::vector<std::uint8_t>& p) { put_word(p, mz_header_length + dos_layout_offset, 0x0FF0); },
         "layout record does not fit"},
        {"typing stops early",
         [](std::vector<std::uint8_t>& p) { p[mz_header_length + 8] = end_of_file_byte; },
         "typing it would not show"},
        {"a line count short of the text",
         [](std::vector<std::uint8_t>& p) {
             const std::size_t data = word_at(p, mz_header_length + dos_layout_offset + 4) * paragraph_length;
             put_word(p, mz_header_length + data + 0x0700 + 8, 2); // the block's line count
         },
         "its text holds 3 lines, but its line count is 2"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> program = small_dos_program();
        ASSERT_TRUE(load_dos_program(program).ok()) << c.name;
        c.damage(program);
        const auto loaded = load_dos_program(program);
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_NE(loaded.error()->reason.find(c.reason_part), std::string::npos)
            << c.name << ": " << loaded.error()->reason;
    }
}

// The most a DOS program can be: the code, the most padding, and a data
// part whose block ends at the stack reserve. What mkselfdoc reads no
// further than.
TEST(DosProgram, TheLargestProgramFollowsFromTheCode)
{
    const std::vector<std::uint8_t> module = load_module(0x26E, 0x0600);
    EXPECT_EQ(largest_dos_program(module), mz_header_length +
                                               (0x26E + most_padding_paragraphs) * paragraph_length +
                                               block_limit - image_address);
}

} // namespace
} // namespace selfdoc

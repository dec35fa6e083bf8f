#include "maker/dos_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selfdoc {
namespace {

std::uint16_t header_word(const MzHeader& header, std::size_t offset)
{
    return static_cast<std::uint16_t>(header[offset] | (header[offset + 1] << 8));
}

TEST(MzHeader, FieldsFollowFromTheLoadModuleLength)
{
    struct Case {
        std::size_t module;
        std::uint16_t last_page, pages, min_extra;
    };
    const Case cases[] = {
        {47141, 101, 93, 1149},   // 47,205 bytes of file; 2,947 paragraphs of module
        {448, 0, 1, 0x1000 - 28}, // a file of exactly one page
        {449, 1, 2, 0x1000 - 29},
    };
    for (const Case& c : cases) {
        const MzHeader header = mz_header(c.module);
        EXPECT_EQ(header[0], 'M');
        EXPECT_EQ(header[1], 'Z');
        EXPECT_EQ(header_word(header, 0x02), c.last_page) << c.module;
        EXPECT_EQ(header_word(header, 0x04), c.pages) << c.module;
        EXPECT_EQ(header_word(header, 0x0A), c.min_extra) << c.module;
    }
    const MzHeader header = mz_header(47141);
    const std::uint16_t fixed[][2] = {{0x06, 0},      {0x08, 4}, {0x0C, 0xFFFF}, {0x0E, 0xFFF0},
                                      {0x10, 0xFFFE}, {0x12, 0}, {0x14, 0x0100}, {0x16, 0xFFF0},
                                      {0x18, 0x0040}, {0x1A, 0}};
    for (const auto& [offset, value] : fixed)
        EXPECT_EQ(header_word(header, offset), value) << offset;
    for (std::size_t i = 0x1C; i < mz_header_length; ++i)
        EXPECT_EQ(header[i], 0) << i;
}

TEST(DosLayout, IsReadFromTheRecordAndCheckedAgainstTheSize)
{
    std::vector<std::uint8_t> module(0x1000 - image_address, 0);
    const std::size_t record = dos_layout_address - image_address;
    auto put = [&](std::size_t at, std::uint16_t value) {
        module[at] = static_cast<std::uint8_t>(value & 0xFF);
        module[at + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    put(record, 0x1000 - 80);
    put(record + 2, 0x1000);
    const auto layout = read_dos_layout(module);
    ASSERT_TRUE(layout.ok()) << layout.error()->reason;
    EXPECT_EQ(layout.value().title_line, 0x1000 - 80);
    EXPECT_EQ(layout.value().block, 0x1000);
    EXPECT_EQ(layout.value().text(), 0x100C);

    put(record + 2, 0x0FFF); // a block that does not begin right behind the module
    EXPECT_FALSE(read_dos_layout(module).ok());
    EXPECT_FALSE(read_dos_layout(std::vector<std::uint8_t>(8, 0)).ok());
}

// A load module of the DOS viewer's shape, with nothing in it but its
// layout record, made into a program of a small document.
std::vector<std::uint8_t> small_dos_program()
{
    std::vector<std::uint8_t> module(0x0800 - image_address, 0);
    const std::size_t record = dos_layout_address - image_address;
    const SegmentLayout layout{0x0800 - 80, 0x0800};
    module[record] = layout.title_line & 0xFF;
    module[record + 1] = layout.title_line >> 8;
    module[record + 2] = layout.block & 0xFF;
    module[record + 3] = layout.block >> 8;
    const std::string text = "one\r\ntwo ~#1\r\n";
    const std::vector<std::uint8_t> lines(text.begin(), text.end());
    SegmentImage image{};
    EXPECT_TRUE(build_segment(lines, std::vector<std::uint8_t>{'T'}, image, layout).ok());
    return make_dos_program(module, layout, image);
}

void put_word(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(DosProgram, LoadsWhatMakeDosProgramWrites)
{
    const std::vector<std::uint8_t> program = small_dos_program();
    const auto loaded = load_dos_program(program);
    ASSERT_TRUE(loaded.ok()) << loaded.error()->reason;
    EXPECT_EQ(loaded.value().layout.block, 0x0800);
    EXPECT_EQ((*loaded.value().image)[0x0800 + 12], 'o');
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
        {"another entry", [](std::vector<std::uint8_t>& p) { put_word(p, 0x14, 0x0200); }, "initial IP"},
        {"a block past the module", [](std::vector<std::uint8_t>& p) { put_word(p, 64 + 0x013F, 0x9000); },
         "layout record does not fit"},
        {"a title row inside the record",
         [](std::vector<std::uint8_t>& p) { put_word(p, 64 + 0x013D, 0x0100); },
         "layout record does not fit"},
        {"a block that ends before the file",
         [](std::vector<std::uint8_t>& p) { put_word(p, 64 + 0x0800 - 0x100 + 8, 2); },
         "does not end where the file does"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> program = small_dos_program();
        c.damage(program);
        const auto loaded = load_dos_program(program);
        ASSERT_FALSE(loaded.ok()) << c.name;
        EXPECT_NE(loaded.error()->reason.find(c.reason_part), std::string::npos)
            << c.name << ": " << loaded.error()->reason;
    }
}

} // namespace
} // namespace selfdoc

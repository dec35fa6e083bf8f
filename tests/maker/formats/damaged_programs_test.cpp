// info and unpack on packed programs that were damaged after packing: each
// refused with exit status 1 and one line naming what is wrong.
#include <gtest/gtest.h>

#include <cstring>
#include <elf.h>
#include <functional>
#include <string>
#include <vector>

#include "maker/formats/elf/elf_section.h"
#include "maker/mkselfdoc_run.h"
#include "state/document_block.h"

namespace selfdoc {
namespace {

using test::ProgramRun;
using test::quoted;
using test::read_whole_file;
using test::run_mkselfdoc;
using test::TempDir;
using test::write_whole_file;

using Damage = std::function<void(std::string& program)>;

struct Case {
    const char* name;
    Damage damage;
    const char* reason_part;
    // Another reason that also holds: a viewer of the sanitizer builds is
    // so large that a segment appended to it passes the read bound.
    const char* or_reason_part = nullptr;
};

void put_word(std::string& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

template <typename T> void put(std::string& bytes, std::size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// Where the segment lies in a packed host viewer.
std::size_t segment_offset(const std::string& program)
{
    const std::vector<std::uint8_t> bytes(program.begin(), program.end());
    const auto place = find_segment_section(bytes);
    EXPECT_TRUE(place.ok());
    return place.ok() ? place.value().offset : 0;
}

// The section header of the document section in a packed host viewer.
std::size_t segment_section_header(const std::string& program, std::size_t segment)
{
    Elf64_Ehdr header{};
    std::memcpy(&header, program.data(), sizeof header);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        const std::size_t at = header.e_shoff + i * sizeof section;
        std::memcpy(&section, program.data() + at, sizeof section);
        if (section.sh_offset == segment && section.sh_size == segment_size)
            return at;
    }
    ADD_FAILURE() << "no document section";
    return 0;
}

void expect_refused(const TempDir& dir, const std::string& program, const Case& c)
{
    std::string damaged = program;
    c.damage(damaged);
    write_whole_file(dir.file("damaged"), damaged);
    for (const char* command : {"info", "unpack"}) {
        const ProgramRun run = run_mkselfdoc(std::string(command) + " " + quoted(dir.file("damaged")));
        EXPECT_EQ(run.status, 1) << c.name << " " << command;
        EXPECT_EQ(run.out, "") << c.name << " " << command;
        EXPECT_EQ(run.err.rfind("mkselfdoc: " + dir.file("damaged") + ": ", 0), 0U)
            << c.name << ": " << run.err;
        const bool named =
            run.err.find(c.reason_part) != std::string::npos ||
            (c.or_reason_part != nullptr && run.err.find(c.or_reason_part) != std::string::npos);
        EXPECT_TRUE(named) << c.name << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
    }
}

std::string packed(const TempDir& dir, const std::string& target)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    write_whole_file(dir.file("doc.txt"), text);
    const ProgramRun run = run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " --target " + target +
                                         " -o " + quoted(dir.file("packed")));
    return run.status == 0 ? read_whole_file(dir.file("packed")) : std::string();
}

TEST(DamagedPrograms, HostViewers)
{
    TempDir dir;
    const std::string program = packed(dir, "host");
    ASSERT_FALSE(program.empty());
    const std::size_t segment = segment_offset(program);
    const std::size_t block = segment + block_address;
    const Case cases[] = {
        {"cut short", [](std::string& p) { p.resize(p.size() / 2); }, "reaches past the end of the file"},
        {"section table far away",
         [](std::string& p) { put<std::uint64_t>(p, offsetof(Elf64_Ehdr, e_shoff), 0xFFFFFFFFFFFFFF00ULL); },
         "its section table"},
        {"names in no section",
         [](std::string& p) { put<std::uint16_t>(p, offsetof(Elf64_Ehdr, e_shstrndx), 0x7000); },
         "its section names are in section"},
        {"block past the stack reserve",
         [block](std::string& p) { put_word(p, block + DocumentBlock::line_count_offset, 0x7800); },
         "past 0xF000 where the stack reserve begins"},
        {"a random line table entry",
         [segment, block](std::string& p) {
             const std::size_t table =
                 static_cast<std::uint8_t>(p[block + 10]) | static_cast<std::uint8_t>(p[block + 11]) << 8;
             put_word(p, segment + table + std::size_t{2} * 7, 0x4321);
         },
         "line 8 of its line table starts at 0x4321"},
        {"text that is no longer CR LF lines", [block](std::string& p) { p[block + 12 + 3] = '\r'; },
         "outside a CR LF pair"},
        // What the reader reads must be what the program shows: a second
        // segment appended and named by the section table is not loaded.
        {"section table pointed at an appended segment",
         [segment](std::string& p) {
             const std::size_t header = segment_section_header(p, segment);
             const std::string copy = p.substr(segment, segment_size);
             put<std::uint64_t>(p, header + offsetof(Elf64_Shdr, sh_offset), p.size());
             p += copy;
         },
         "places the document section at offset 0x", "more than any program this mkselfdoc writes"},
        {"section table pointed elsewhere in the loaded segment",
         [segment](std::string& p) {
             const std::size_t header = segment_section_header(p, segment);
             put<std::uint64_t>(p, header + offsetof(Elf64_Shdr, sh_offset), segment - 0x1000);
         },
         "but the program maps it from offset"},
        {"a program header count no loader takes",
         [](std::string& p) { put<std::uint16_t>(p, offsetof(Elf64_Ehdr, e_phnum), 0xFFFF); },
         "its program header table"},
        {"a document section of no bytes",
         [segment](std::string& p) {
             put<std::uint32_t>(p, segment_section_header(p, segment) + offsetof(Elf64_Shdr, sh_type),
                                SHT_NOBITS);
         },
         "it is not PROGBITS"},
        {"a document section moved to an address nothing maps",
         [segment](std::string& p) {
             put<std::uint64_t>(p, segment_section_header(p, segment) + offsetof(Elf64_Shdr, sh_addr),
                                0x7FFF00000000ULL);
         },
         "no loaded segment maps its document section"},
        {"an entry point outside the code",
         [](std::string& p) { put<std::uint64_t>(p, offsetof(Elf64_Ehdr, e_entry), 0x10); },
         "lies outside its mapped code"},
    };
    for (const Case& c : cases)
        expect_refused(dir, program, c);
}

TEST(DamagedPrograms, DosPrograms)
{
    TempDir dir;
    const std::string program = packed(dir, "dos");
    if (program.empty())
        GTEST_SKIP() << "this mkselfdoc was built without the DOS viewer";
    const Case cases[] = {
        {"cut short", [](std::string& p) { p.resize(p.size() - 100); }, "is cut short"},
        {"nonsense sizes", [](std::string& p) { put_word(p, 0x04, 3); }, "bytes, but the file has"},
        {"500 relocations", [](std::string& p) { put_word(p, 0x06, 500); }, "relocation entries as 500"},
        {"minimum allocation 0xFFFF", [](std::string& p) { put_word(p, 0x0A, 0xFFFF); },
         "minimum allocation"},
        {"a layout record out of place", [](std::string& p) { put_word(p, 64 + 0x013F, 0xF800); },
         "layout record"},
        {"a random line table entry",
         [](std::string& p) { put_word(p, p.size() - std::size_t{2} * 20, 0x0300); },
         "of its line table starts at 0x0300"},
    };
    for (const Case& c : cases)
        expect_refused(dir, program, c);
}

} // namespace
} // namespace selfdoc

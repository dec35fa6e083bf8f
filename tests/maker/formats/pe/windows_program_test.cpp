// Windows programs: the Windows viewer's document section replaced with
// the checksum made right, read back by info and unpack, and damaged or
// hostile PE files refused with what is wrong named.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "maker/base/little_endian.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/document_text.h"
#include "maker/codec/packed_viewer.h"
#include "maker/formats/mz/dos_program.h"
#include "maker/formats/pe/pe_section.h"
#include "maker/formats/pe/windows_program.h"
#include "maker/mkselfdoc_run.h"

namespace selfdoc {
namespace {

using test::ProgramRun;
using test::quoted;
using test::read_whole_file;
using test::run_mkselfdoc;
using test::TempDir;
using test::write_whole_file;

const std::string windows_template = SELFDOC_WINDOWS_TEMPLATE;

using Bytes = std::vector<std::uint8_t>;

Bytes template_bytes()
{
    const std::string bytes = read_whole_file(windows_template);
    return {bytes.begin(), bytes.end()};
}

const SegmentImage& document_image()
{
    static SegmentImage image;
    const std::string document = "first line\n~1Ecolour~07\n~#1mark\nlast line\n";
    const auto lines = normalize_document(Bytes(document.begin(), document.end()));
    const std::string title = "Windows";
    EXPECT_TRUE(build_segment(lines.value(), Bytes(title.begin(), title.end()), image).ok());
    return image;
}

// The places of a PE file's headers that the damages aim at.
struct PePlaces {
    std::size_t pe = 0;             // the PE signature
    std::size_t optional = 0;       // the optional header
    std::size_t sections = 0;       // the section table
    std::size_t segment_header = 0; // the document section's header
    std::size_t checksum = 0;
};

PePlaces places_of(const Bytes& program)
{
    PePlaces places;
    places.pe = dword_at(program, 0x3C);
    places.optional = places.pe + 24;
    const std::uint16_t optional_size = static_cast<std::uint16_t>(dword_at(program, places.pe + 20));
    places.sections = places.optional + optional_size;
    places.checksum = places.optional + 64;
    const std::size_t count = static_cast<std::uint16_t>(dword_at(program, places.pe + 6));
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = places.sections + 40 * i;
        if (std::memcmp(program.data() + at, ".selfdoc", 8) == 0)
            places.segment_header = at;
    }
    return places;
}

class WindowsProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (windows_template.empty())
            GTEST_SKIP() << "built without the Windows viewer";
        const auto place = find_pe_segment(template_bytes());
        ASSERT_TRUE(place.ok()) << place.error()->reason;
        m_program = make_windows_program(template_bytes(), place.value(), document_image());
    }

    Bytes m_program;
};

TEST_F(WindowsProgram, CarriesTheSegmentWithItsChecksumRight)
{
    const auto found = find_pe_segment(m_program);
    ASSERT_TRUE(found.ok()) << found.error()->reason;
    const PeSegment& place = found.value();
    const SegmentImage& image = document_image();
    EXPECT_TRUE(
        std::equal(image.begin(), image.end(), m_program.begin() + static_cast<long>(place.section.offset)));
    const std::uint32_t checksum = dword_at(m_program, place.checksum_offset);
    EXPECT_NE(checksum, 0U);
    EXPECT_EQ(checksum, pe_checksum(m_program, place.checksum_offset));
    // The rest is the template's, byte for byte, but for the checksum.
    Bytes carried = template_bytes();
    ASSERT_EQ(carried.size(), m_program.size());
    std::copy(image.begin(), image.end(), carried.begin() + static_cast<long>(place.section.offset));
    put_dword(carried, place.checksum_offset, checksum);
    EXPECT_EQ(carried, m_program);

    const auto read = read_windows_program(m_program);
    ASSERT_TRUE(read.ok()) << read.error()->reason;
    const PackedDocument& document = read.value();
    EXPECT_EQ(document.line_count, 5U);
    EXPECT_EQ(std::string(document.title.begin(), document.title.begin() + 7), "Windows");
}

TEST_F(WindowsProgram, AChecksumOfZeroIsTakenAsWindowsTakesIt)
{
    put_dword(m_program, places_of(m_program).checksum, 0);
    EXPECT_TRUE(read_windows_program(m_program).ok());
}

struct Damage {
    std::string what;
    std::function<void(Bytes&, const PePlaces&)> damage;
    std::string reason;
};

TEST_F(WindowsProgram, DamagedAndHostileFilesAreRefusedNamingWhatIsWrong)
{
    const std::vector<Damage> damages{
        {"cut in its headers", [](Bytes& p, const PePlaces&) { p.resize(0x100); },
         "the optional header is damaged (not a PE32+ header of its size)"},
        {"cut in its section table", [](Bytes& p, const PePlaces& at) { p.resize(at.sections + 50); },
         "the section table is cut short"},
        {"cut in the document",
         [](Bytes& p, const PePlaces& at) { p.resize(dword_at(p, at.segment_header + 20) + 100); },
         "section 2 runs past the end of the file"},
        {"for another machine", [](Bytes& p, const PePlaces& at) { put_word(p, at.pe + 4, 0x014C); },
         "a Windows program for another machine than x86-64"},
        {"a PE32 optional header", [](Bytes& p, const PePlaces& at) { put_word(p, at.optional, 0x10B); },
         "the optional header is damaged (not a PE32+ header of its size)"},
        {"an optional header of the wrong size",
         [](Bytes& p, const PePlaces& at) { put_word(p, at.pe + 20, 0xFFFF); },
         "the optional header is damaged (not a PE32+ header of its size)"},
        {"more data directories than the header holds",
         [](Bytes& p, const PePlaces& at) { put_dword(p, at.optional + 108, 17); },
         "the optional header is damaged (not a PE32+ header of its size)"},
        {"no sections", [](Bytes& p, const PePlaces& at) { put_word(p, at.pe + 6, 0); },
         "the section table is damaged (no sections, or too many)"},
        {"more sections than the file holds",
         [](Bytes& p, const PePlaces& at) {
             p.resize(at.sections + std::size_t{6} * 40);
             put_word(p, at.pe + 6, 96);
         },
         "the section table is cut short"},
        {"too many sections", [](Bytes& p, const PePlaces& at) { put_word(p, at.pe + 6, 0xFFFF); },
         "the section table is damaged (no sections, or too many)"},
        {"no document section", [](Bytes& p, const PePlaces& at) { p[at.segment_header + 1] = 'X'; },
         "not a selfdoc viewer (no document section)"},
        {"two document sections",
         [](Bytes& p, const PePlaces& at) { std::memcpy(p.data() + at.sections, ".selfdoc", 8); },
         "the program has more than one document section"},
        {"a document section too small",
         [](Bytes& p, const PePlaces& at) { put_dword(p, at.segment_header + 8, 0x8000); },
         "the document section has the wrong size or place"},
        {"raw data shorter than the segment",
         [](Bytes& p, const PePlaces& at) { put_dword(p, at.segment_header + 16, 0x200); },
         "the document section has the wrong size or place"},
        {"raw data past the end of the file",
         [](Bytes& p, const PePlaces& at) { put_dword(p, at.segment_header + 20, 0xFFFFFF00); },
         "section 2 runs past the end of the file"},
        {"a read-only document section",
         [](Bytes& p, const PePlaces& at) { put_dword(p, at.segment_header + 36, 0x40000040); },
         "the document section is not writable data"},
        {"raw data inside the headers",
         [](Bytes& p, const PePlaces& at) { put_dword(p, at.segment_header + 20, 0); },
         "sections 1 and 2 overlap in the file"},
        {"a section beyond the image",
         [](Bytes& p, const PePlaces& at) { put_dword(p, at.segment_header + 12, 0x7FFF0000); },
         "section 2 lies outside the program's image"},
        {"a document section of 0xFFFFFFFF raw bytes",
         [](Bytes& p, const PePlaces& at) { put_dword(p, at.segment_header + 16, 0xFFFFFFFF); },
         "runs past the end of the file"},
        {"a document section over the first section's bytes",
         [](Bytes& p, const PePlaces& at) {
             put_dword(p, at.segment_header + 20, dword_at(p, at.sections + 20));
         },
         "overlap in the file"},
        {"a document section over the first section's memory",
         [](Bytes& p, const PePlaces& at) {
             put_dword(p, at.segment_header + 12, dword_at(p, at.sections + 12));
         },
         "overlap in memory"},
        {"an entry point outside the code",
         [](Bytes& p, const PePlaces& at) { put_dword(p, at.optional + 16, 0); },
         "its entry point lies outside its code"},
        {"a byte of the document changed",
         [](Bytes& p, const PePlaces& at) { p[dword_at(p, at.segment_header + 20) + 0x0D00] ^= 0x20; },
         "the PE checksum does not match the file (the program is damaged)"},
        {"a byte of the code changed", [](Bytes& p, const PePlaces&) { p[0x500] ^= 0x01; },
         "the PE checksum does not match the file (the program is damaged)"},
        {"no segment signature",
         [](Bytes& p, const PePlaces& at) {
             p[dword_at(p, at.segment_header + 20) + 0x100] = 'X';
             put_dword(p, at.checksum, 0);
         },
         "the document section carries no selfdoc segment"},
        {"a block whose words do not fit together",
         [](Bytes& p, const PePlaces& at) {
             const std::size_t block = dword_at(p, at.segment_header + 20) + 0x0CE9;
             put_word(p, block + 8, 0x7FFF); // the line count
             put_dword(p, at.checksum, 0);
         },
         "the document block is damaged: it ends at 0x10D2C, past 0xF000 where the stack reserve begins"},
    };
    const PePlaces at = places_of(m_program);
    ASSERT_NE(at.segment_header, 0U);
    for (const Damage& d : damages) {
        Bytes program = m_program;
        d.damage(program, at);
        const auto document = read_windows_program(program);
        ASSERT_FALSE(document.ok()) << d.what;
        const std::string& reason = document.error()->reason;
        EXPECT_TRUE(reason.ends_with(d.reason)) << d.what << ": " << reason;
        EXPECT_TRUE(reason.starts_with("is a damaged Windows program: ") ||
                    reason.starts_with("the document block is damaged") ||
                    reason.starts_with("not a selfdoc viewer") || reason.starts_with("a Windows program for"))
            << d.what << ": " << reason;
    }
}

// A Windows program whose new header is broken is still a Windows program
// to the reader, and its fault is named as one; a DOS program's header
// points at no new header.
TEST_F(WindowsProgram, AnMzFileWithANewHeaderPointerIsAWindowsProgram)
{
    Bytes program = m_program;
    program[dword_at(program, 0x3C)] = 'N'; // "NE"
    EXPECT_TRUE(claims_pe_program(program));
    const auto read = read_windows_program(program);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error()->reason.find("no PE header"), std::string::npos) << read.error()->reason;
    program.resize(100);
    EXPECT_TRUE(claims_pe_program(program));
    EXPECT_FALSE(read_windows_program(program).ok());
    Bytes dos(64, 0);
    dos[0] = 'M';
    dos[1] = 'Z';
    EXPECT_FALSE(claims_pe_program(dos));
}

TEST_F(WindowsProgram, PackInfoAndUnpackFromTheCommandLine)
{
    TempDir dir;
    write_whole_file(dir.file("notes.txt"), "caf\xC3\xA9\n~#2two\nend\n");
    ProgramRun run = run_mkselfdoc("pack " + quoted(dir.file("notes.txt")) + " --target windows -o " +
                                   quoted(dir.file("NOTES.EXE")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_whole_file(dir.file("NOTES.EXE")).size(), read_whole_file(windows_template).size());

    run = run_mkselfdoc("info " + quoted(dir.file("NOTES.EXE")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("target:      windows\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("title:       notes.txt\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("F2 (~#2) line 2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("of 58135 for the block"), std::string::npos) << run.out;

    run = run_mkselfdoc("unpack " + quoted(dir.file("NOTES.EXE")) + " --encoding utf8");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "caf\xC3\xA9\n~#2two\nend\n");

    // A damaged program is refused by both, the file and the fault named.
    std::string program = read_whole_file(dir.file("NOTES.EXE"));
    program[0x600] = static_cast<char>(program[0x600] ^ 0x40);
    write_whole_file(dir.file("BROKEN.EXE"), program);
    for (const std::string command : {"info", "unpack"}) {
        run = run_mkselfdoc(command + " " + quoted(dir.file("BROKEN.EXE")));
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(
            run.err,
            "mkselfdoc: " + dir.file("BROKEN.EXE") +
                ": is a damaged Windows program: the PE checksum does not match the file (the program is "
                "damaged)\n")
            << command;
        EXPECT_EQ(run.out, "") << command;
    }

    // A document too large names the room a Windows program has.
    std::string large;
    while (large.size() < 60000)
        large += "a line of forty characters, give or take\n";
    write_whole_file(dir.file("large.txt"), large);
    run = run_mkselfdoc("pack " + quoted(dir.file("large.txt")) + " --target windows -o " +
                        quoted(dir.file("LARGE.EXE")));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("room for 58135"), std::string::npos) << run.err;
    EXPECT_EQ(dir.listing(), "BROKEN.EXE NOTES.EXE large.txt notes.txt");
}

} // namespace
} // namespace selfdoc

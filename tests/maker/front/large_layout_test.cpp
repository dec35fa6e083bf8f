// The large layout from the command line: pack picks it where the classic
// room ends, --layout forces either, info names it, unpack and preview read
// it, the DOS program keeps the classic one, and a damaged large program is
// named as one.
#include <gtest/gtest.h>

#include <cstring>
#include <elf.h>
#include <string>
#include <vector>

#include "maker/codec/block_format.h"
#include "maker/formats/elf/elf_section.h"
#include "maker/mkselfdoc_run.h"

namespace selfdoc {
namespace {

using test::ProgramRun;
using test::quoted;
using test::read_whole_file;
using test::run_mkselfdoc;
using test::TempDir;
using test::write_whole_file;

std::string large_document()
{
    std::string text;
    for (int n = 1; n <= 12000; ++n)
        text += "entry " + std::to_string(n) + (n == 11990 ? " ~#3mark" : "") + "\n";
    return text;
}

bool large_viewer_carried()
{
    TempDir dir;
    write_whole_file(dir.file("x.txt"), "x\n");
    return run_mkselfdoc("check --layout large " + quoted(dir.file("x.txt"))).status == 0;
}

std::string info_line(const std::string& info, const std::string& field)
{
    const auto at = info.find(field);
    return at == std::string::npos ? "" : info.substr(at, info.find('\n', at) - at);
}

TEST(LargeLayout, PackPicksItWhereTheClassicRoomEndsAndLayoutForcesEither)
{
    if (!large_viewer_carried())
        GTEST_SKIP() << "this mkselfdoc carries no large layout's viewer";
    TempDir dir;
    write_whole_file(dir.file("small.txt"), "small\n");
    write_whole_file(dir.file("big.txt"), large_document());
    struct Case {
        const char* input;
        const char* options;
        const char* layout;
    };
    const Case cases[] = {
        {"small.txt", "", "layout:      classic (16-bit words, one 64 KiB segment)"},
        {"small.txt", "--layout large", "layout:      large (32-bit words, a segment of 65536 bytes)"},
        {"big.txt", "", "layout:      large (32-bit words, a segment of 262144 bytes)"},
        {"big.txt", "--layout large", "layout:      large (32-bit words, a segment of 262144 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " " + c.options);
        ProgramRun run = run_mkselfdoc("pack " + quoted(dir.file(c.input)) + " " + c.options + " -o " +
                                       quoted(dir.file("v")));
        ASSERT_EQ(run.status, 0) << run.err;
        run = run_mkselfdoc("info " + quoted(dir.file("v")));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(info_line(run.out, "layout:"), c.layout);
        run = run_mkselfdoc("unpack " + quoted(dir.file("v")));
        EXPECT_EQ(run.out, read_whole_file(dir.file(c.input)));
    }
    const ProgramRun info = run_mkselfdoc("info " + quoted(dir.file("v")));
    EXPECT_EQ(info_line(info.out, "lines:"), "lines:       12000 (and the end-of-file line)");
    EXPECT_EQ(info_line(info.out, "jump marks:"), "jump marks:  F3 (~#3) line 11990");

    // check and preview take the same way.
    EXPECT_EQ(run_mkselfdoc("check " + quoted(dir.file("big.txt"))).status, 0);
    const ProgramRun preview =
        run_mkselfdoc("preview " + quoted(dir.file("big.txt")) + " --keys 'n 1 2 0 0 0 Enter'");
    EXPECT_NE(preview.out.find("Row=12000,Col=001"), std::string::npos) << preview.out;
}

TEST(LargeLayout, TheClassicLayoutDoesNotChange)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "one\ntwo ~1Ethree\n");
    const std::string keys = " --keys 'End n 2 Enter f T W O Enter Right'";
    const ProgramRun classic =
        run_mkselfdoc("preview " + quoted(dir.file("doc.txt")) + keys + " --format attrs");
    ASSERT_EQ(classic.status, 0) << classic.err;
    if (!large_viewer_carried())
        return;
    const ProgramRun large =
        run_mkselfdoc("preview --layout large " + quoted(dir.file("doc.txt")) + keys + " --format attrs");
    EXPECT_EQ(large.out, classic.out);
}

TEST(LargeLayout, RefusalsNameTheRoomAndTheLayout)
{
    TempDir dir;
    write_whole_file(dir.file("big.txt"), large_document());
    ProgramRun run =
        run_mkselfdoc("pack " + quoted(dir.file("big.txt")) + " --layout wide -o " + quoted(dir.file("v")));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("unknown layout wide (classic or large)"), std::string::npos) << run.err;
    run = run_mkselfdoc("check --target dos --layout large " + quoted(dir.file("big.txt")));
    if (run.err.find("built without") == std::string::npos) {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("--layout large: dos programs keep the classic layout"), std::string::npos)
            << run.err;
        run = run_mkselfdoc("check --target dos " + quoted(dir.file("big.txt")));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("but a DOS program has room for "), std::string::npos) << run.err;
    }
    EXPECT_EQ(dir.listing(), "big.txt");
}

// The program header that maps the large segment, in a packed viewer.
Elf64_Phdr* segment_header(std::string& program, const SectionPlace& place)
{
    return reinterpret_cast<Elf64_Phdr*>(program.data() + place.program_header);
}

TEST(LargeLayout, ADamagedLargeProgramIsNamedAsOne)
{
    if (!large_viewer_carried())
        GTEST_SKIP() << "this mkselfdoc carries no large layout's viewer";
    TempDir dir;
    write_whole_file(dir.file("big.txt"), large_document());
    ASSERT_EQ(run_mkselfdoc("pack " + quoted(dir.file("big.txt")) + " -o " + quoted(dir.file("v"))).status,
              0);
    const std::string packed = read_whole_file(dir.file("v"));
    const std::vector<std::uint8_t> bytes(packed.begin(), packed.end());
    const auto place = find_segment_section(bytes);
    ASSERT_TRUE(place.ok()) << place.error()->reason;
    ASSERT_TRUE(place.value().large);
    // The segment is loaded where the file holds it, no larger in memory
    // than the power of two its size word names.
    EXPECT_EQ(place.value().offset % 4096, 0U);
    EXPECT_EQ(place.value().mapped, 262144U);

    struct Case {
        const char* name;
        void (*damage)(std::string& program, const SectionPlace& place);
        const char* reason;
    };
    const Case cases[] = {
        {"a size word past the largest",
         [](std::string& p, const SectionPlace& at) { p[at.offset + segment_size_address + 3] = 0x40; },
         "the large segment's size word says 1074003968 bytes"},
        {"a size word that is no power of two",
         [](std::string& p, const SectionPlace& at) { p[at.offset + segment_size_address] = 1; },
         "the large segment's size word says 262145 bytes"},
        {"less mapped than the size word says",
         [](std::string& p, const SectionPlace& at) { segment_header(p, at)->p_memsz = 0x30000; },
         "its large segment of 262144 bytes is mapped for 196608 only"},
        {"a line table entry off its line",
         [](std::string& p, const SectionPlace& at) { p[at.offset + at.size - 4] ^= 1; },
         "of its line table starts at"},
    };
    for (const Case& c : cases) {
        std::string program = packed;
        c.damage(program, place.value());
        write_whole_file(dir.file("damaged"), program);
        const ProgramRun run = run_mkselfdoc("info " + quoted(dir.file("damaged")));
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.name << ": " << run.err;
    }
}

} // namespace
} // namespace selfdoc

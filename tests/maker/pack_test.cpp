// mkselfdoc pack, run as the program a user runs.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "builder/block_builder.h"
#include "builder/document_text.h"
#include "maker/elf_section.h"
#include "support/run_program.h"

namespace selfdoc {
namespace {

using test::ProgramRun;
using test::quoted;
using test::read_whole_file;
using test::run_program;
using test::TempDir;
using test::write_whole_file;

const std::string mkselfdoc = MKSELFDOC_PATH;

// The segment image inside a packed viewer.
std::string packed_segment(const std::string& path)
{
    const std::string program = read_whole_file(path);
    const std::vector<std::uint8_t> bytes(program.begin(), program.end());
    const auto place = find_segment_section(bytes);
    if (!place.ok())
        return "no segment: " + place.error()->reason;
    return program.substr(place.value().offset, place.value().size);
}

std::string expected_segment(const std::string& document, const std::string& title)
{
    const std::vector<std::uint8_t> input(document.begin(), document.end());
    const auto lines = normalize_document(without_end_of_file_byte(input));
    static SegmentImage image;
    const std::vector<std::uint8_t> title_bytes(title.begin(), title.end());
    EXPECT_TRUE(build_segment(lines.value(), title_bytes, image).ok());
    return {image.begin(), image.end()};
}

TEST(Pack, WritesAnExecutableViewerCarryingTheDocument)
{
    TempDir dir;
    const std::string document = "first line\r\nsecond ~1Eline\nlast line without end\x1A";
    write_whole_file(dir.file("doc.txt"), document);
    const ProgramRun run = run_program(mkselfdoc + " pack " + quoted(dir.file("doc.txt")) + " -o " +
                                       quoted(dir.file("viewer")) + " --title 'A Title'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.listing(), "doc.txt viewer");

    struct stat info {};
    ASSERT_EQ(::stat(dir.file("viewer").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0U);
    EXPECT_EQ(packed_segment(dir.file("viewer")), expected_segment(document, "A Title"));

    // The rest of the program is the viewer mkselfdoc carries, unchanged:
    // packing again from the packed program's segment gives the same file.
    const ProgramRun again =
        run_program(mkselfdoc + " pack - -o " + quoted(dir.file("second")) + " --title 'A Title'", document);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read_whole_file(dir.file("second")), read_whole_file(dir.file("viewer")));
}

TEST(Pack, DefaultTitleIsTheFileNameCentred)
{
    TempDir dir;
    write_whole_file(dir.file("notes.txt"), "x\n");
    ASSERT_EQ(
        run_program(mkselfdoc + " pack " + quoted(dir.file("notes.txt")) + " -o " + quoted(dir.file("v")))
            .status,
        0);
    const std::string segment = packed_segment(dir.file("v"));
    EXPECT_EQ(segment.substr(title_line_address + 1, 78),
              std::string(34, ' ') + "notes.txt" + std::string(35, ' '));
}

TEST(Pack, ErrorsNameTheFileLeaveNothingAndExitWithOne)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "fine\n");
    write_whole_file(dir.file("bad.txt"), "one\nt\rwo\n");
    write_whole_file(dir.file("huge.txt"), std::string(60000, 'x') + "\n");
    ::mkdir(dir.file("locked").c_str(), 0555);
    struct Case {
        const char* name;
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"missing input", quoted(dir.file("none.txt")) + " -o " + quoted(dir.file("out")),
         dir.file("none.txt") + ": No such file or directory"},
        {"input is a folder", quoted(dir.path()) + " -o " + quoted(dir.file("out")),
         dir.path() + ": is a directory"},
        {"lone carriage return", quoted(dir.file("bad.txt")) + " -o " + quoted(dir.file("out")),
         dir.file("bad.txt") + ":2:2: a carriage return that does not end the line"},
        {"document too large", quoted(dir.file("huge.txt")) + " -o " + quoted(dir.file("out")),
         dir.file("huge.txt") + ": the document needs 60029 bytes"},
        {"unwritable folder", quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("locked/out")),
         dir.file("locked/out") + ": cannot create a file beside it"},
        {"missing folder", quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("nowhere/out")),
         dir.file("nowhere/out") + ": cannot create a file beside it"},
        {"output is the input", quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("doc.txt")),
         dir.file("doc.txt") + ": is the input document"},
        {"title too long",
         quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("out")) + " --title " + std::string(79, 'x'),
         "--title: has 79 characters; the title row holds 78"},
    };
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        if (root && std::string(c.name) == "unwritable folder")
            continue; // root writes anywhere
        const ProgramRun run = run_program(mkselfdoc + " pack " + c.arguments);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.err.rfind("mkselfdoc: " + c.message, 0), 0U) << c.name << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
        EXPECT_EQ(dir.listing(), "bad.txt doc.txt huge.txt locked") << c.name;
        EXPECT_EQ(read_whole_file(dir.file("doc.txt")), "fine\n") << c.name;
    }
    EXPECT_EQ(run_program("ls -A " + quoted(dir.file("locked"))).out, "");
}

TEST(Pack, UsageErrorsExitWithTwo)
{
    for (const std::string arguments : {"", "pack", "pack in.txt", "pack -o out", "pack a b -o out",
                                        "pack a -o", "pack a -o out --bogus", "frobnicate"}) {
        const ProgramRun run = run_program(mkselfdoc + " " + arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("Try 'mkselfdoc --help'"), std::string::npos) << arguments;
    }
    const ProgramRun help = run_program(mkselfdoc + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("pack"), std::string::npos);
}

} // namespace
} // namespace selfdoc

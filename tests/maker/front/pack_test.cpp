// mkselfdoc pack, run as the program a user runs.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "maker/codec/block_builder.h"
#include "maker/codec/document_text.h"
#include "maker/file_nodes.h"
#include "maker/formats/elf/elf_section.h"
#include "maker/mkselfdoc_run.h"

namespace selfdoc {
namespace {

using test::ListeningSocket;
using test::mkselfdoc;
using test::pack_file;
using test::ProgramRun;
using test::quoted;
using test::read_whole_file;
using test::run_mkselfdoc;
using test::run_program;
using test::TempDir;
using test::Terminal;
using test::write_whole_file;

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
    const ProgramRun run = run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " -o " +
                                         quoted(dir.file("viewer")) + " --title 'A Title'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              dir.file("doc.txt") +
                  ":2:8: note: read as selfdoc markup, as it holds selfdoc markup "
                  "('~1E' at 2:8); --from text shows every tilde as it stands\n" +
                  dir.file("doc.txt") +
                  ":2:8: note: colour code '~1E' is still in force at the end of the document: every "
                  "Home draws the first page in it (end with ~07)\n");
    EXPECT_EQ(dir.listing(), "doc.txt viewer");

    struct stat info {};
    ASSERT_EQ(::stat(dir.file("viewer").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0U);
    EXPECT_EQ(packed_segment(dir.file("viewer")),
              expected_segment(document, std::string(35, ' ') + "A Title"));

    // The rest of the program is the viewer mkselfdoc carries, unchanged:
    // packing again from the packed program's segment gives the same file.
    const ProgramRun again =
        run_mkselfdoc("pack - -o " + quoted(dir.file("second")) + " --title 'A Title'", document);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(read_whole_file(dir.file("second")), read_whole_file(dir.file("viewer")));
}

TEST(Pack, DefaultTitleIsTheFileNameCentred)
{
    TempDir dir;
    write_whole_file(dir.file("notes.txt"), "x\n");
    ASSERT_EQ(pack_file(dir, "notes.txt", "v").status, 0);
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
    ASSERT_EQ(::link(dir.file("doc.txt").c_str(), dir.file("hard-link").c_str()), 0);
    ASSERT_EQ(::symlink("doc.txt", dir.file("soft-link").c_str()), 0);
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
        {"document too large",
         quoted(dir.file("huge.txt")) + " --layout classic -o " + quoted(dir.file("out")),
         dir.file("huge.txt") + ": the document needs 60029 bytes of block for its 60001 bytes in 1 line, "
                                "but the viewer has room "
                                "for 58135\n"},
        {"unwritable folder", quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("locked/out")),
         dir.file("locked/out") + ": cannot create a file beside it"},
        {"missing folder", quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("nowhere/out")),
         dir.file("nowhere/out") + ": cannot create a file beside it"},
        {"output is the input", quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("doc.txt")),
         dir.file("doc.txt") + ": is the input document"},
        {"output is a hard link to the input",
         quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("hard-link")),
         dir.file("hard-link") + ": is the input document"},
        {"output links to the input", quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("soft-link")),
         dir.file("soft-link") + ": is the input document"},
        {"output is the standard input",
         "- -o " + quoted(dir.file("doc.txt")) + " < " + quoted(dir.file("doc.txt")),
         dir.file("doc.txt") + ": is the input document (the standard input)"},
        {"output is a folder", quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("locked")),
         dir.file("locked") + ": is a directory"},
        {"title too long",
         quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("out")) + " --title " + std::string(79, 'x'),
         "--title: has 79 characters; the title row holds 78"},
    };
    const bool root = ::geteuid() == 0;
    for (const Case& c : cases) {
        if (root && std::string(c.name) == "unwritable folder")
            continue; // root writes anywhere
        const ProgramRun run = run_mkselfdoc("pack " + c.arguments);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.err.rfind("mkselfdoc: " + c.message, 0), 0U) << c.name << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
        EXPECT_EQ(dir.listing(), "bad.txt doc.txt hard-link huge.txt locked soft-link") << c.name;
        EXPECT_EQ(read_whole_file(dir.file("doc.txt")), "fine\n") << c.name;
    }
    EXPECT_EQ(run_program("ls -A " + quoted(dir.file("locked"))).out, "");
}

// Run from a copy, so that a fault replaces the copy and not the build's.
TEST(Pack, NeverReplacesTheRunningMkselfdoc)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "fine\n");
    ASSERT_EQ(run_program("cp " + quoted(mkselfdoc) + " " + quoted(dir.file("mk"))).status, 0);
    const std::string copy = read_whole_file(dir.file("mk"));
    ASSERT_EQ(::symlink("mk", dir.file("mk-link").c_str()), 0);
    for (const char* output : {"mk", "mk-link"}) {
        for (const std::string& command :
             {" pack " + quoted(dir.file("doc.txt")), " unpack " + quoted(dir.file("v"))}) {
            ASSERT_EQ(
                run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("v"))).status,
                0);
            const ProgramRun run =
                run_program(quoted(dir.file("mk")) + command + " -o " + quoted(dir.file(output)));
            EXPECT_EQ(run.status, 1) << command << " " << output;
            EXPECT_EQ(run.err,
                      "mkselfdoc: " + dir.file(output) + ": is this mkselfdoc; it is not overwritten\n");
            EXPECT_EQ(read_whole_file(dir.file("mk")), copy) << command << " " << output;
        }
    }
}

// A character device or a FIFO is written in place, as a redirection
// would; a terminal, a block device, a folder and a socket are refused; a
// symbolic link is replaced and what it points to kept.
TEST(Pack, OutputsThatAreNotRegularFiles)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "fine\n");
    const std::string doc = quoted(dir.file("doc.txt"));
    ASSERT_EQ(run_mkselfdoc("pack " + doc + " -o " + quoted(dir.file("v"))).status, 0);
    const std::string viewer = read_whole_file(dir.file("v"));

    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ProgramRun run =
        run_program("cat " + quoted(dir.file("fifo")) + " > " + quoted(dir.file("from-fifo")) + " & " +
                    mkselfdoc + " pack " + doc + " -o " + quoted(dir.file("fifo")) + "; wait");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_whole_file(dir.file("from-fifo")), viewer);
    struct stat info {};
    ASSERT_EQ(::lstat(dir.file("fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));

    run = run_mkselfdoc("pack " + doc + " -o /dev/null");
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    run = run_mkselfdoc("pack " + doc + " -o /dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mkselfdoc: /dev/full: cannot write: No space left on device\n");

    const Terminal terminal;
    run = run_mkselfdoc("pack " + doc + " -o " + terminal.name());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mkselfdoc: " + terminal.name() +
                           ": is a terminal; a program is written to a file, a pipe or a device\n");
    run = run_mkselfdoc("pack " + doc + " -o - > " + terminal.name());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("mkselfdoc: (standard output): is a terminal", 0), 0U) << run.err;

    const ListeningSocket socket(dir.file("socket"));
    run = run_mkselfdoc("pack " + doc + " -o " + quoted(dir.file("socket")));
    EXPECT_EQ(run.err, "mkselfdoc: " + dir.file("socket") + ": is a socket\n");
    if (::stat("/dev/loop0", &info) == 0 && S_ISBLK(info.st_mode)) {
        run = run_mkselfdoc("pack " + doc + " -o /dev/loop0");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("/dev/loop0: is a block device"), std::string::npos) << run.err;
    }

    write_whole_file(dir.file("target"), "kept\n");
    ASSERT_EQ(::symlink("target", dir.file("link").c_str()), 0);
    run = run_mkselfdoc("pack " + doc + " -o " + quoted(dir.file("link")));
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(::lstat(dir.file("link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(read_whole_file(dir.file("link")), viewer);
    EXPECT_EQ(read_whole_file(dir.file("target")), "kept\n");
    EXPECT_EQ(dir.listing(), "doc.txt fifo from-fifo link socket target v");
}

// A replaced viewer keeps its mode, execute added wherever read is; a
// replaced text keeps its mode as it was.
TEST(Pack, ReplacedFilesKeepTheirMode)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "fine\n");
    ASSERT_EQ(pack_file(dir, "doc.txt", "v").status, 0);
    struct Case {
        std::string command;
        mode_t before;
        mode_t after;
    };
    const Case cases[] = {
        {"pack " + quoted(dir.file("doc.txt")), 0640, 0750},
        {"pack " + quoted(dir.file("doc.txt")), 0604, 0705},
        {"pack " + quoted(dir.file("doc.txt")), 0200, 0200},
        {"unpack " + quoted(dir.file("v")), 0640, 0640},
        {"unpack " + quoted(dir.file("v")), 0755, 0755},
    };
    for (const Case& c : cases) {
        write_whole_file(dir.file("out"), "old\n");
        ASSERT_EQ(::chmod(dir.file("out").c_str(), c.before), 0);
        const ProgramRun run = run_mkselfdoc(c.command + " -o " + quoted(dir.file("out")));
        EXPECT_EQ(run.status, 0) << run.err;
        struct stat info {};
        ASSERT_EQ(::stat(dir.file("out").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.after) << c.command << " " << std::oct << c.before;
    }
    // The owner stays where the process may keep it.
    if (::geteuid() == 0) {
        write_whole_file(dir.file("out"), "old\n");
        ASSERT_EQ(::chown(dir.file("out").c_str(), 4321, 4321), 0);
        ASSERT_EQ(pack_file(dir, "doc.txt", "out").status, 0);
        struct stat info {};
        ASSERT_EQ(::stat(dir.file("out").c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 4321U);
        EXPECT_EQ(info.st_gid, 4321U);
    }
    // New files: a viewer executable, a text not, both under the umask.
    const ProgramRun run = run_program("umask 022; " + mkselfdoc + " pack " + quoted(dir.file("doc.txt")) +
                                       " -o " + quoted(dir.file("new-v")) + " && " + mkselfdoc + " unpack " +
                                       quoted(dir.file("v")) + " -o " + quoted(dir.file("new.txt")));
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("new-v").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755U);
    ASSERT_EQ(::stat(dir.file("new.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644U);
}

TEST(Pack, ToTheStandardOutputAndUnderLongNames)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "fine\n");
    ASSERT_EQ(pack_file(dir, "doc.txt", "v").status, 0);
    const ProgramRun out = run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " -o -");
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, read_whole_file(dir.file("v")));
    EXPECT_EQ(run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " -o - > /dev/full").status, 1);

    // The longest names a folder takes: the temporary name is a short one.
    for (const std::size_t length : {249, 250, 255}) {
        const std::string name = dir.file(std::string(length, 'n'));
        const ProgramRun run = run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " -o " + quoted(name));
        EXPECT_EQ(run.status, 0) << length << ": " << run.err;
        EXPECT_EQ(read_whole_file(name), read_whole_file(dir.file("v"))) << length;
        ::unlink(name.c_str());
    }
    EXPECT_EQ(dir.listing(), "doc.txt v");
}

// The refusal counts the input as its author does: the bytes and lines of
// the file, whatever its encoding and line ends.
TEST(Pack, ADocumentTooLargeIsCountedAsItsAuthorCountsIt)
{
    TempDir dir;
    std::string crlf;
    for (int i = 0; i < 1000; ++i)
        crlf += std::string(60, 'x') + "\r\n";
    write_whole_file(dir.file("crlf.txt"), crlf);
    std::string utf8;
    for (int i = 0; i < 60000; ++i)
        utf8 += "\xC3\xA9";
    write_whole_file(dir.file("utf8.txt"), utf8 + "\n");
    const std::pair<std::string, std::string> cases[] = {
        {"crlf.txt",
         "the document needs 64025 bytes of block for its 62000 bytes in 1000 lines, but the viewer "
         "has room for 58135"},
        {"utf8.txt",
         "the document needs 60029 bytes of block for its 120001 bytes in 1 line, but the viewer has "
         "room for 58135"},
    };
    for (const auto& [name, reason] : cases) {
        const ProgramRun run =
            run_mkselfdoc("pack " + quoted(dir.file(name)) + " --layout classic -o " + quoted(dir.file("v")));
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err, "mkselfdoc: " + dir.file(name) + ": " + reason + "\n");
    }
    // A DOS program words it itself, with its own room.
    write_whole_file(dir.file("small.txt"), "x\n");
    const bool dos = run_mkselfdoc("pack " + quoted(dir.file("small.txt")) + " --target dos -o " +
                                   quoted(dir.file("D.EXE")))
                         .status == 0;
    if (dos) {
        const ProgramRun run = run_mkselfdoc("pack " + quoted(dir.file("crlf.txt")) + " --target dos -o " +
                                             quoted(dir.file("D.EXE")));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(
            run.err.find(
                ": the document needs 64025 bytes of block for its 62000 bytes in 1000 lines, but a DOS "
                "program has room for "),
            std::string::npos)
            << run.err;
    }
    EXPECT_EQ(dir.listing(), std::string(dos ? "D.EXE " : "") + "crlf.txt small.txt utf8.txt");
}

// Without -o each program goes beside the input under its target's usual
// name; several targets in one run say each warning once, and a target
// that refuses leaves the others written.
TEST(Pack, BesideTheInputForEveryTargetNamed)
{
    TempDir dir;
    write_whole_file(dir.file("notes.txt"), "caf\xC3\xA9 \xC2\xA9\n");
    ProgramRun run = run_mkselfdoc("pack " + quoted(dir.file("notes.txt")) + " --target linux-x86_64,html");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.listing(), "notes notes.html notes.txt");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;

    TempDir all;
    write_whole_file(all.file("my notes.md"), "text\n");
    run = run_mkselfdoc("pack " + quoted(all.file("my notes.md")) + " --target all --quiet");
    const std::string listing = all.listing();
    for (const char* name : {"my notes.html", "my notes.exe", "MY_NOTES.EXE", "my notes"})
        EXPECT_NE(listing.find(name), std::string::npos) << listing;
    // A target this mkselfdoc carries no viewer for is refused by name.
    if (run.status != 0) {
        EXPECT_NE(run.err.find("mkselfdoc: not written for "), std::string::npos) << run.err;
    }

    // Never over the input: a Linux program of "notes" would be "notes".
    write_whole_file(dir.file("plain"), "text\n");
    run = run_mkselfdoc("pack " + quoted(dir.file("plain")) + " --target linux-x86_64");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(read_whole_file(dir.file("plain")), "text\n");

    // A name the target will not like is a warning, which --strict refuses.
    run = run_mkselfdoc("pack " + quoted(dir.file("plain")) + " --target dos -o " +
                        quoted(dir.file("long-name.exe")));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        run.err.find("long-name.exe: warning: the name of a dos program: DOS names a file with at most 8"),
        std::string::npos)
        << run.err;
    run = run_mkselfdoc("pack " + quoted(dir.file("plain")) + " --target html --strict -o " +
                        quoted(dir.file("page.htm.txt")));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("page.htm.txt: error: the name of a html program: a browser opens"),
              std::string::npos);
    EXPECT_EQ(dir.listing().find("page.htm.txt"), std::string::npos);
}

TEST(Preview, EveryPageInOneRun)
{
    TempDir dir;
    std::string text;
    for (int i = 1; i <= 50; ++i)
        text += "line " + std::to_string(i) + "\n";
    write_whole_file(dir.file("doc.txt"), text);
    ProgramRun run = run_mkselfdoc("preview --pages " + quoted(dir.file("doc.txt")));
    ASSERT_EQ(run.status, 0) << run.err;
    // Lines 1-23, 23-45 and the last page, 28-50, a form feed between two.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\f'), 2);
    EXPECT_NE(run.out.find("Row=0023"), std::string::npos);
    EXPECT_NE(run.out.find("Row=0028"), std::string::npos);
    run = run_mkselfdoc("preview --pages --format svg " + quoted(dir.file("doc.txt")) + " -o " +
                        quoted(dir.file("pages")));
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* page : {"page-001.svg", "page-002.svg", "page-003.svg"})
        EXPECT_EQ(read_whole_file(dir.file("pages") + "/" + page).rfind("<svg", 0), 0U) << page;
    EXPECT_EQ(dir.listing(), "doc.txt pages");
    EXPECT_EQ(run_mkselfdoc("preview --pages --format svg " + quoted(dir.file("doc.txt"))).status, 2);
    EXPECT_EQ(run_mkselfdoc("preview --target vax " + quoted(dir.file("doc.txt"))).status, 2);
}

TEST(Pack, UsageErrorsExitWithTwo)
{
    for (const std::string arguments : {"", "pack", "pack -", "pack -o out", "pack a b -o out", "pack a -o",
                                        "pack a -o out --bogus", "frobnicate"}) {
        const ProgramRun run = run_mkselfdoc(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("Try 'mkselfdoc --help'"), std::string::npos) << arguments;
    }
    const ProgramRun help = run_mkselfdoc("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("pack"), std::string::npos);
}

} // namespace
} // namespace selfdoc

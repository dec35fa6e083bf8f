// Where pack and unpack write when OUTPUT is not a plain file: the
// process's own descriptors by name, links to devices and FIFOs, the input
// behind the standard output, a terminal.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "maker/file_nodes.h"
#include "maker/mkselfdoc_run.h"
#include "rules/utf8.h"

namespace selfdoc {
namespace {

using namespace std::string_literals;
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

bool is_link(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// A descriptor of the process, however its name is spelt, is written
// through as -o - writes the standard output; the names stay as they were.
TEST(Outputs, TheProcessDescriptorsByNameAreWrittenThrough)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "fine\n");
    ASSERT_EQ(pack_file(dir, "doc.txt", "v").status, 0);
    const std::string viewer = read_whole_file(dir.file("v"));
    ASSERT_EQ(::symlink("/proc/self/fd/1", dir.file("stdout").c_str()), 0);
    ASSERT_EQ(::symlink("/proc/self/fd", dir.file("fd").c_str()), 0);
    const std::string doc = quoted(dir.file("doc.txt"));
    const std::string v = quoted(dir.file("v"));
    struct Case {
        std::string command;
        std::string out;
    };
    const Case cases[] = {
        {mkselfdoc + " pack " + doc + " -o /proc/self/fd/1", viewer},
        {mkselfdoc + " pack " + doc + " -o " + quoted(dir.file("stdout")), viewer},
        {mkselfdoc + " pack " + doc + " -o " + quoted(dir.file("fd/1")) + " | cat", viewer},
        {"sh -c 'exec " + mkselfdoc + " pack " + dir.file("doc.txt") + " -o /proc/$$/fd/1'", viewer},
        {mkselfdoc + " pack " + doc + " -o /proc/self/fd/3 3>&1 >/dev/null", viewer},
        {mkselfdoc + " unpack " + v + " -o /proc/thread-self/fd/1", "fine\n"},
        {mkselfdoc + " unpack " + v + " -o " + quoted(dir.file("stdout")) + " | cat", "fine\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = run_program(c.command);
        EXPECT_EQ(run.status, 0) << c.command << ": " << run.err;
        EXPECT_EQ(run.out == c.out, true) << c.command << ": " << run.out.size() << " bytes";
    }

    ProgramRun run = run_mkselfdoc("pack " + doc + " -o /proc/self/fd/7");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mkselfdoc: /proc/self/fd/7: descriptor 7 is not open\n");
    Terminal terminal;
    run = run_mkselfdoc("pack " + doc + " -o " + quoted(dir.file("stdout")) + " > " + terminal.name());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mkselfdoc: " + dir.file("stdout") +
                           ": is a terminal; a program is written to a file, a pipe or a device\n");
    EXPECT_EQ(terminal.written(), "");

    EXPECT_TRUE(is_link(dir.file("stdout")));
    EXPECT_TRUE(is_link(dir.file("fd")));
    EXPECT_EQ(dir.listing(), "doc.txt fd stdout v");
}

// The system's own names, in a /dev of the test's own in a private mount
// namespace: the machine's /dev is never written.
TEST(Outputs, TheSystemsStandardOutputNamesAreWrittenThrough)
{
    const std::string private_dev = "unshare -rm sh -c 'mount -t tmpfs selfdoc-test /dev && "
                                    "test -z \"$(ls -A /dev)\" && ln -s /proc/self/fd /dev/fd && "
                                    "ln -s /proc/self/fd/1 /dev/stdout && echo private && ";
    if (run_program(private_dev + "true'").out != "private\n")
        GTEST_SKIP() << "no private mount namespace here";
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "fine\n");
    ASSERT_EQ(pack_file(dir, "doc.txt", "v").status, 0);
    const std::string viewer = read_whole_file(dir.file("v"));
    // Within the quotes of sh -c: the test's paths hold no blank and no quote.
    const std::string pack = mkselfdoc + " pack " + dir.file("doc.txt");
    for (const std::string output : {"/dev/stdout", "/dev/fd/1"}) {
        const ProgramRun run = run_program(private_dev + pack + " -o " + output + " | cat > " +
                                           dir.file("out") + " && test -L /dev/stdout'");
        EXPECT_EQ(run.status, 0) << output << ": " << run.err;
        EXPECT_EQ(run.out, "private\n") << output;
        EXPECT_EQ(read_whole_file(dir.file("out")) == viewer, true) << output;
    }
}

// A link that leads to a device or a FIFO is written through, as the node
// itself is; one that leads to a folder, a block device or a socket is
// refused as the node is; one that leads to a file is replaced.
TEST(Outputs, LinksAreFollowedToNodesThatAreNotFiles)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "fine\n");
    ASSERT_EQ(pack_file(dir, "doc.txt", "v").status, 0);
    const std::string viewer = read_whole_file(dir.file("v"));
    const std::string doc = quoted(dir.file("doc.txt"));
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    ::mkdir(dir.file("folder").c_str(), 0755);
    const ListeningSocket socket(dir.file("socket"));
    for (const char* name : {"fifo", "folder", "socket"})
        ASSERT_EQ(::symlink(name, dir.file(std::string("to-") + name).c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", dir.file("to-null").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/full", dir.file("to-full").c_str()), 0);

    ProgramRun run =
        run_program("timeout 10 cat " + quoted(dir.file("fifo")) + " > " + quoted(dir.file("from-fifo")) +
                    " & " + mkselfdoc + " pack " + doc + " -o " + quoted(dir.file("to-fifo")) + "; wait");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_whole_file(dir.file("from-fifo")) == viewer, true);
    run = run_mkselfdoc("pack " + doc + " -o " + quoted(dir.file("to-null")));
    EXPECT_EQ(run.status, 0) << run.err;
    const std::pair<const char*, std::string> refused[] = {
        {"to-full", "cannot write: No space left on device"},
        {"to-folder", "is a directory"},
        {"to-socket", "is a socket"},
    };
    for (const auto& [name, reason] : refused) {
        run = run_mkselfdoc("pack " + doc + " -o " + quoted(dir.file(name)));
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err, "mkselfdoc: " + dir.file(name) + ": " + reason + "\n") << name;
    }
    for (const char* name : {"to-fifo", "to-folder", "to-socket", "to-null", "to-full"})
        EXPECT_TRUE(is_link(dir.file(name))) << name;
    EXPECT_EQ(run_program("ls -A " + quoted(dir.file("folder"))).out, "");
    EXPECT_EQ(dir.listing(), "doc.txt fifo folder from-fifo socket to-fifo to-folder to-full to-null "
                             "to-socket v");
}

// The standard output opened on the input (1<>FILE) is the input all the
// same, by whichever name it is written.
TEST(Outputs, TheStandardOutputIsNeverTheInput)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "fine\n");
    ASSERT_EQ(pack_file(dir, "doc.txt", "v").status, 0);
    const std::string viewer = read_whole_file(dir.file("v"));
    const std::string doc = quoted(dir.file("doc.txt"));
    const std::string v = quoted(dir.file("v"));
    struct Case {
        std::string arguments;
        std::string message;
    };
    const std::string by_name = ": is the input document; it is not overwritten\n";
    const Case cases[] = {
        {"unpack " + v + " -o - 1<>" + v,
         "(standard output): is the viewer being unpacked; it is not overwritten\n"},
        {"unpack " + v + " 1<>" + v,
         "(standard output): is the viewer being unpacked; it is not overwritten\n"},
        {"unpack - < " + v + " 1<>" + v,
         "(standard output): is the viewer being unpacked (the standard input); it is not overwritten\n"},
        {"unpack " + v + " -o /proc/self/fd/1 1<>" + v,
         "/proc/self/fd/1: is the viewer being unpacked; it is not overwritten\n"},
        {"pack " + doc + " -o - 1<>" + doc, "(standard output)" + by_name},
        {"pack " + doc + " -o - 1>>" + doc, "(standard output)" + by_name},
        {"pack - -o - < " + doc + " 1<>" + doc,
         "(standard output): is the input document (the standard input); it is not overwritten\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = run_mkselfdoc(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(run.err, "mkselfdoc: " + c.message) << c.arguments;
        EXPECT_EQ(read_whole_file(dir.file("doc.txt")), "fine\n") << c.arguments;
        EXPECT_EQ(read_whole_file(dir.file("v")) == viewer, true) << c.arguments;
    }
    // Another file behind the standard output is written.
    const ProgramRun other = run_mkselfdoc("unpack " + v + " -o - 1<>" + quoted(dir.file("doc.txt")));
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_EQ(read_whole_file(dir.file("doc.txt")), "fine\n");
}

// Whether text holds no control character but the line feed: no C0, no
// DEL, no C1, nothing that is not UTF-8.
bool holds_no_controls(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded decoded = decode_utf8(bytes + i, text.size() - i);
        if (decoded.status != Utf8Status::ok)
            return false;
        const char32_t c = decoded.code_point;
        if ((c < 0x20 && c != '\n') || (c >= 0x7F && c <= 0x9F))
            return false;
        i += decoded.length;
    }
    return true;
}

// A document that would retitle the window, clear the screen and fake a
// prompt reaches a terminal as its glyphs, or not at all.
TEST(Outputs, UnpackGivesATerminalGlyphsAlone)
{
    TempDir dir;
    const std::string hostile = "title\x1B]2;INJECTED\x07\x1B[2J\x1B\x9B"
                                "31m\x00\x7F\x80\x9F\t\xFF!\nPassword: "s;
    write_whole_file(dir.file("doc.txt"), hostile);
    ASSERT_EQ(run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " --encoding cp437 --tabs keep -o " +
                            quoted(dir.file("v")))
                  .status,
              0);
    const std::string v = quoted(dir.file("v"));
    Terminal terminal;
    const std::string glyphs = "title\xE2\x86\x90]2;INJECTED\xE2\x80\xA2\xE2\x86\x90[2J\xE2\x86\x90\xC2\xA2"
                               "31m \xE2\x8C\x82\xC3\x87\xC6\x92\xE2\x97\x8B !\nPassword: \n";
    for (const std::string& to : {" > " + terminal.name(), " -o " + terminal.name()}) {
        ProgramRun run = run_mkselfdoc("unpack " + v + " --encoding utf8" + to);
        EXPECT_EQ(run.status, 0) << to << ": " << run.err;
        const std::string shown = terminal.written();
        EXPECT_EQ(shown, glyphs) << to;
        EXPECT_TRUE(holds_no_controls(shown)) << to;

        run = run_mkselfdoc("unpack " + v + to);
        EXPECT_EQ(run.status, 1) << to;
        EXPECT_NE(run.err.find(": is a terminal; code page 437 bytes would reach it as controls"),
                  std::string::npos)
            << to << ": " << run.err;
        EXPECT_EQ(terminal.written(), "") << to;
    }
    // A file is given what the author wrote, the NUL byte too.
    const ProgramRun run = run_mkselfdoc("unpack " + v + " --encoding utf8");
    EXPECT_EQ(run.out.find(std::string(1, '\0')), glyphs.find("31m ") + 3);
}

} // namespace
} // namespace selfdoc

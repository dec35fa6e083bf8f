// check, preview, unpack and info, run as the program a user runs.
#include <gtest/gtest.h>

#include <string>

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

TEST(Check, WarningsInTheCompilersFormatAndItsExitStatus)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "clean line\nbad ~1 code\nmark ~#x\n~44hidden~07\n");
    ProgramRun run = run_program(mkselfdoc + " check " + quoted(dir.file("doc.txt")));
    EXPECT_EQ(run.status, 0);
    const std::string file = dir.file("doc.txt");
    EXPECT_EQ(run.err, file +
                           ":2:5: warning: '~1' is no colour code: the tilde vanishes and '1' shows (write "
                           "~~ for a tilde)\n" +
                           file + ":3:6: warning: jump mark '~#x': F1-F10 reach only the digits 0-9\n" +
                           file +
                           ":4:1: warning: colour code '~44' has the same foreground and background: the "
                           "text is invisible\n");

    // pack prints the same warnings and packs all the same.
    run = run_program(mkselfdoc + " pack " + quoted(file) + " -o " + quoted(dir.file("v")));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find(":3:6: warning:"), std::string::npos);
    EXPECT_EQ(dir.listing(), "doc.txt v");

    // Errors: exit status 1, the position where there is one.
    write_whole_file(dir.file("euro.txt"), "fine\nprice \xE2\x82\xAC 5\n");
    run = run_program(mkselfdoc + " check " + quoted(dir.file("euro.txt")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              dir.file("euro.txt") + ":2:7: error: U+20AC (\xE2\x82\xAC) has no code page 437 glyph\n");
    run = run_program(mkselfdoc + " pack " + quoted(dir.file("euro.txt")) + " -o " + quoted(dir.file("w")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mkselfdoc: " + dir.file("euro.txt") +
                           ":2:7: U+20AC (\xE2\x82\xAC) has no code page 437 glyph\n");
    run = run_program(mkselfdoc + " check " + quoted(dir.file("none.txt")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, dir.file("none.txt") + ": error: No such file or directory\n");
    EXPECT_EQ(run_program(mkselfdoc + " check --encoding latin1 x").status, 2);
}

TEST(Preview, RunsTheViewerAndPrintsTheScreen)
{
    TempDir dir;
    std::string text = "~1Ffirst line \xE2\x98\xBA\n";
    for (int i = 2; i <= 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    write_whole_file(dir.file("doc.txt"), text);
    const std::string doc = quoted(dir.file("doc.txt"));

    ProgramRun run = run_program(mkselfdoc + " preview " + doc + " --title Preview");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 25);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Preview" + std::string(73, ' '));
    EXPECT_NE(run.out.find("first line \xE2\x98\xBA"), std::string::npos);
    EXPECT_NE(run.out.find("Row=0001,Col=001 \n"), std::string::npos);

    run = run_program(mkselfdoc + " preview " + doc + " --keys 'NPage Down Right' --format attrs");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Row=0018,Col=021"), std::string::npos) << run.out;
    const std::string attrs = run.out.substr(run.out.find("0F0F"));
    std::string title_attrs;
    for (int i = 0; i < 79; ++i)
        title_attrs += "0F";
    EXPECT_EQ(attrs.substr(0, 160), title_attrs + "07"); // column 79 is never written
    EXPECT_NE(attrs.find("\n1F1F1F"), std::string::npos);
    EXPECT_EQ(attrs.substr(attrs.size() - 13), "cursor 24 79\n");

    // Escape ends the preview as the viewer quits.
    run = run_program(mkselfdoc + " preview " + doc + " --keys Escape --format attrs");
    EXPECT_EQ(run.out.substr(run.out.size() - 12), "cursor 23 0\n");

    run = run_program(mkselfdoc + " preview " + doc + " --format ansi");
    EXPECT_NE(run.out.find("\x1b[0;97;44mfirst line"), std::string::npos);

    EXPECT_EQ(run_program(mkselfdoc + " preview " + doc + " --keys 'Bogus'").status, 2);
    EXPECT_EQ(run_program(mkselfdoc + " preview " + doc + " --format pdf").status, 2);
}

TEST(Unpack, GivesTheTextBack)
{
    TempDir dir;
    const std::string utf8 = "caf\xC3\xA9 \xE2\x94\x82 box\r\n~1Ecolour~07 ~~ ~#1\nlast line";
    write_whole_file(dir.file("doc.txt"), utf8);
    ASSERT_EQ(run_program(mkselfdoc + " pack " + quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("v")))
                  .status,
              0);

    ProgramRun run = run_program(mkselfdoc + " unpack " + quoted(dir.file("v")) + " --encoding utf8");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "caf\xC3\xA9 \xE2\x94\x82 box\n~1Ecolour~07 ~~ ~#1\nlast line\n");

    run = run_program(mkselfdoc + " unpack " + quoted(dir.file("v")) + " -o " + quoted(dir.file("back.txt")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_whole_file(dir.file("back.txt")), "caf\x82 \xB3 box\n~1Ecolour~07 ~~ ~#1\nlast line\n");

    run = run_program(mkselfdoc + " info " + quoted(dir.file("v")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("title:       doc.txt\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("lines:       3 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("F1 (~#1) line 2"), std::string::npos) << run.out;

    // Not a packed viewer, a full disk.
    for (const std::string command : {"unpack", "info"}) {
        run = run_program(mkselfdoc + " " + command + " " + quoted(dir.file("doc.txt")));
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.err, "mkselfdoc: " + dir.file("doc.txt") + ": not a 64-bit ELF executable\n")
            << command;
    }
    run = run_program(mkselfdoc + " unpack " + quoted(dir.file("v")) + " > /dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

TEST(Version, AndHelp)
{
    const ProgramRun version = run_program(mkselfdoc + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("mkselfdoc ", 0), 0U);
    const ProgramRun help = run_program(mkselfdoc + " --help");
    for (const char* word : {"pack", "check", "preview", "unpack", "info", "--encoding", "NPage", "'needle'"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
}

} // namespace
} // namespace selfdoc

// check, preview, unpack and info, run as the program a user runs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "maker/mkselfdoc_run.h"

namespace selfdoc {
namespace {

using test::mkselfdoc;
using test::pack_file;
using test::ProgramRun;
using test::quoted;
using test::read_whole_file;
using test::run_mkselfdoc;
using test::run_program;
using test::TempDir;
using test::write_whole_file;

// preview, typing T, the target and Enter, in folder with a fake lp first
// on the PATH.
ProgramRun preview_printing(const TempDir& folder, const std::string& target)
{
    return run_program("cd " + quoted(folder.path()) + " && PATH=" + quoted(folder.file("bin")) + ":$PATH " +
                       mkselfdoc + " preview doc.txt --keys \"T '" + target + "' Enter\"");
}

TEST(Check, WarningsInTheCompilersFormatAndItsExitStatus)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "clean line\nbad ~1 code\nmark ~#x\n~44hidden~07\n");
    ProgramRun run = run_mkselfdoc("check " + quoted(dir.file("doc.txt")));
    EXPECT_EQ(run.status, 0);
    const std::string file = dir.file("doc.txt");
    EXPECT_EQ(run.err, file +
                           ":3:6: note: read as selfdoc markup, as it holds selfdoc markup ('~#x' at 3:6); "
                           "--from text shows every tilde as it stands\n" +
                           file +
                           ":2:5: warning: '~1' is no colour code: the tilde vanishes and '1' shows (write "
                           "~~ for a tilde)\n" +
                           file + ":3:6: warning: jump mark '~#x': F1-F10 reach only the digits 0-9\n" +
                           file +
                           ":4:1: warning: colour code '~44' has the same foreground and background: the "
                           "text is invisible\n");

    // pack prints the same warnings and packs all the same.
    run = run_mkselfdoc("pack " + quoted(file) + " -o " + quoted(dir.file("v")));
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find(":3:6: warning:"), std::string::npos);
    EXPECT_EQ(dir.listing(), "doc.txt v");

    // --strict makes every warning an error: exit status 1, nothing written.
    write_whole_file(dir.file("euro.txt"), "fine\nprice \xE2\x82\xAC 5\n");
    const std::string euro = dir.file("euro.txt") +
                             ":2:7: %s: U+20AC (\xE2\x82\xAC) has no code page 437 glyph: it "
                             "becomes EUR (once)\n";
    const auto labelled = [&](const std::string& label) {
        std::string text = euro;
        return text.replace(text.find("%s"), 2, label);
    };
    run = run_mkselfdoc("check " + quoted(dir.file("euro.txt")));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, labelled("warning"));
    run = run_mkselfdoc("check --strict " + quoted(dir.file("euro.txt")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, labelled("error"));
    run = run_mkselfdoc("pack " + quoted(dir.file("euro.txt")) + " --strict -o " + quoted(dir.file("w")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, labelled("error") + "mkselfdoc: " + dir.file("w") +
                           ": not written: --strict makes every warning an error\n");
    EXPECT_EQ(dir.listing(), "doc.txt euro.txt v");
    // --quiet says nothing of warnings, and errors still.
    run = run_mkselfdoc("check --quiet " + quoted(dir.file("euro.txt")));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    run = run_mkselfdoc("check --quiet --strict " + quoted(dir.file("euro.txt")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");

    // Errors: exit status 1, the position where there is one.
    run = run_mkselfdoc("check " + quoted(dir.file("none.txt")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, dir.file("none.txt") + ": error: No such file or directory\n");
    EXPECT_EQ(run_mkselfdoc("check --encoding ebcdic x").status, 2);
}

// A document too large is refused before anything else is said, and check
// says what else it finds all the same; of many warnings the first hundred
// are printed, then how many more.
TEST(Check, TheSizeFirstAndAHundredWarnings)
{
    TempDir dir;
    std::string slips;
    for (int i = 0; i < 50000; ++i)
        slips += "~1 ";
    write_whole_file(dir.file("big.txt"), slips + "\n");
    ProgramRun run = run_mkselfdoc("check --from selfdoc " + quoted(dir.file("big.txt")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
              dir.file("big.txt") +
                  ": error: the document needs 150029 bytes of block for its 150001 bytes in 1 line, but "
                  "the viewer has room for 58135\n");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 102) << run.err;
    EXPECT_NE(run.err.find("\n... and 49901 more warnings and 1 more note\n"), std::string::npos);
    // pack says the refusal alone.
    run =
        run_mkselfdoc("pack --from selfdoc " + quoted(dir.file("big.txt")) + " -o " + quoted(dir.file("v")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;

    write_whole_file(dir.file("slips.txt"), slips.substr(0, std::size_t{3} * 150) + "\n");
    run = run_mkselfdoc("check --from selfdoc " + quoted(dir.file("slips.txt")));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 101) << run.err;
    EXPECT_NE(run.err.find(dir.file("slips.txt") + ":1:298: warning: '~1' is no colour code"),
              std::string::npos);
    EXPECT_EQ(run.err.substr(run.err.rfind(":1:")),
              ":1:298: warning: '~1' is no colour code: the tilde vanishes and '1' "
              "shows (write ~~ for a tilde)\n... and 50 more warnings and 1 more note\n");

    // check --target holds the document to the room of the target named.
    EXPECT_EQ(run_mkselfdoc("check " + quoted(dir.file("slips.txt")) + " --target vax").status, 2);
}

// What the file holds as the author wrote it, whatever the encoding says.
TEST(Check, GlyphsAndEncodingsAsTheAuthorWroteThem)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        std::string encoding;
        int status;
        std::string err; // after the file name
    };
    const Case cases[] = {
        // The glyphs of the line ends would end a line the author never ended.
        {"the glyph of LF", "one\ntw\xE2\x97\x99o\n", "auto", 0,
         ":2:3: warning: U+25D9 (\xE2\x97\x99) has no code page 437 glyph: it becomes \xE2\x97\x98 (once)\n"},
        {"the glyph of CR", "\xE2\x99\xAA la\n", "utf8", 0,
         ":1:1: warning: U+266A (\xE2\x99\xAA) has no code page 437 glyph: it becomes \xE2\x99\xAB (once)\n"},
        {"UTF-8 mixed with a byte that is none",
         "ab\xFF"
         "cd\n\xC3\xA9\n",
         "auto", 0,
         ":1:3: note: not UTF-8 (the byte 0xFF at 1:3 is not): read as code page 437, nothing in it reading "
         "as "
         "Windows-1252 letters; --encoding cp1252 reads it as Windows-1252\n"},
        {"code page 437 alone", "caf\x82\n", "auto", 0,
         ":1:4: note: not UTF-8 (the byte 0x82 at 1:4 is not): read as code page 437, nothing in it reading "
         "as "
         "Windows-1252 letters; --encoding cp1252 reads it as Windows-1252\n"},
        {"Latin-1", "J\xF6rg\n", "latin1", 0, ""},
        {"Windows-1252", "\x93quoted\x93\n", "cp1252", 0,
         ":1:1: warning: U+201C (\xE2\x80\x9C) has no code page 437 glyph: it becomes \" (2 times, the first "
         "here)\n"},
        {"a byte order mark", "\xEF\xBB\xBFtext\n", "utf8", 0, ""},
    };
    for (const Case& c : cases) {
        write_whole_file(dir.file("doc.txt"), c.text);
        const ProgramRun run =
            run_mkselfdoc("check " + quoted(dir.file("doc.txt")) + " --encoding " + c.encoding);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, c.err.empty() ? "" : dir.file("doc.txt") + c.err) << c.name;
    }
}

// What unpack gives back: a byte order mark dropped under auto and kept
// under cp437; a final arrow kept where only a Ctrl+Z byte ends the file.
TEST(Unpack, GivesBackWhatTheAuthorWrote)
{
    TempDir dir;
    struct Case {
        std::string text;
        std::string encoding;
        std::string unpacked; // as UTF-8
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9\n",
         "auto", "caf\xC3\xA9\n"},
        {"\xEF\xBB\xBFx\n", "cp437", "\xE2\x88\xA9\xE2\x95\x97\xE2\x94\x90x\n"},
        {"to \xE2\x86\x92", "auto", "to \xE2\x86\x92\n"},
        {"end\x1A", "auto", "end\n"},
        {"ab\xFF"
         "cd\n\xC3\xA9\n",
         "auto",
         "ab\xC2\xA0"
         "cd\n\xE2\x94\x9C\xE2\x8C\x90\n"},
    };
    for (const Case& c : cases) {
        write_whole_file(dir.file("doc.txt"), c.text);
        ProgramRun run = run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " --encoding " + c.encoding +
                                       " -o " + quoted(dir.file("v")));
        ASSERT_EQ(run.status, 0) << c.text << run.err;
        run = run_mkselfdoc("unpack " + quoted(dir.file("v")) + " --encoding utf8");
        EXPECT_EQ(run.out, c.unpacked) << c.text;
    }
}

TEST(Preview, RunsTheViewerAndPrintsTheScreen)
{
    TempDir dir;
    std::string text = "~1Ffirst line \xE2\x98\xBA\n";
    for (int i = 2; i <= 40; ++i)
        text += "line " + std::to_string(i) + "\n";
    write_whole_file(dir.file("doc.txt"), text);
    const std::string doc = quoted(dir.file("doc.txt"));

    ProgramRun run = run_mkselfdoc("preview " + doc + " --title Preview");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 25);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), std::string(35, ' ') + "Preview" + std::string(38, ' '));
    EXPECT_NE(run.out.find("first line \xE2\x98\xBA"), std::string::npos);
    EXPECT_NE(run.out.find("Row=0001,Col=001 \n"), std::string::npos);

    run = run_mkselfdoc("preview " + doc + " --keys 'NPage Down Right' --format attrs");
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
    run = run_mkselfdoc("preview " + doc + " --keys Escape --format attrs");
    EXPECT_EQ(run.out.substr(run.out.size() - 12), "cursor 23 0\n");

    run = run_mkselfdoc("preview " + doc + " --format ansi");
    EXPECT_NE(run.out.find("\x1b[0;97;44mfirst line"), std::string::npos);

    EXPECT_EQ(run_mkselfdoc("preview " + doc + " --keys 'Bogus'").status, 2);
    EXPECT_EQ(run_mkselfdoc("preview " + doc + " --format pdf").status, 2);
}

TEST(Unpack, GivesTheTextBack)
{
    TempDir dir;
    const std::string utf8 = "caf\xC3\xA9 \xE2\x94\x82 box\r\n~1Ecolour~07 ~~ ~#1\nlast line";
    write_whole_file(dir.file("doc.txt"), utf8);
    ASSERT_EQ(pack_file(dir, "doc.txt", "v").status, 0);

    ProgramRun run = run_mkselfdoc("unpack " + quoted(dir.file("v")) + " --encoding utf8");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "caf\xC3\xA9 \xE2\x94\x82 box\n~1Ecolour~07 ~~ ~#1\nlast line\n");

    run = run_mkselfdoc("unpack " + quoted(dir.file("v")) + " -o " + quoted(dir.file("back.txt")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_whole_file(dir.file("back.txt")), "caf\x82 \xB3 box\n~1Ecolour~07 ~~ ~#1\nlast line\n");

    run = run_mkselfdoc("info " + quoted(dir.file("v")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("title:       doc.txt\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("lines:       3 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\njump marks:  F1 (~#1) line 2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\ntarget:      linux-"), std::string::npos) << run.out;

    // The title as the screen shows it: the glyphs of the line-end bytes
    // keep to their line.
    ASSERT_EQ(run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " -o " + quoted(dir.file("t")) +
                            " --title 'a \xE2\x99\xAA and \xE2\x97\x99'")
                  .status,
              0);
    run = run_mkselfdoc("info " + quoted(dir.file("t")));
    EXPECT_NE(run.out.find("title:       a \xE2\x99\xAA and \xE2\x97\x99\ntarget:"), std::string::npos)
        << run.out;

    // Not a packed viewer, a full disk.
    const std::string not_a_viewer = " " + quoted(dir.file("doc.txt"));
    for (const std::string command : {"unpack", "info"}) {
        run = run_mkselfdoc(command + not_a_viewer);
        EXPECT_EQ(run.status, 1) << command;
        // The targets named are those this mkselfdoc was built with.
        EXPECT_EQ(run.err.rfind(
                      "mkselfdoc: " + dir.file("doc.txt") + ": is not a selfdoc viewer of any target (", 0),
                  0U)
            << command << ": " << run.err;
        EXPECT_NE(run.err.find("dos"), std::string::npos) << command << ": " << run.err;
    }
    run = run_mkselfdoc("unpack " + quoted(dir.file("v")) + " > /dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

// Printing in a preview writes to the preview's memory: not to the input,
// not to any other file, and never to a printer.
TEST(Preview, PrintsNothingOutsideItsOutput)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "hello\n");
    ::mkdir(dir.file("bin").c_str(), 0755);
    write_whole_file(dir.file("bin/lp"), "#!/bin/sh\ncat > " + dir.file("printed") + "\n");
    ::chmod(dir.file("bin/lp").c_str(), 0755);
    for (const std::string target : {"doc.txt", "new.txt", "LPT1", "PRN", "lpt2"}) {
        const ProgramRun run = preview_printing(dir, target);
        EXPECT_EQ(run.status, 0) << target << ": " << run.err;
        EXPECT_EQ(read_whole_file(dir.file("doc.txt")), "hello\n") << target;
        EXPECT_EQ(dir.listing(), "bin doc.txt") << target;
    }
}

TEST(Unpack, NeverReplacesTheViewerItReads)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "hello\n");
    ASSERT_EQ(pack_file(dir, "doc.txt", "v").status, 0);
    const std::string viewer = read_whole_file(dir.file("v"));
    ASSERT_EQ(::link(dir.file("v").c_str(), dir.file("hard").c_str()), 0);
    ASSERT_EQ(::symlink("v", dir.file("soft").c_str()), 0);
    struct Case {
        std::string arguments;
        std::string output;
    };
    const Case cases[] = {
        {quoted(dir.file("v")) + " -o " + quoted(dir.file("v")), dir.file("v")},
        {quoted(dir.file("v")) + " -o " + quoted(dir.file("hard")), dir.file("hard")},
        {quoted(dir.file("v")) + " -o " + quoted(dir.file("soft")), dir.file("soft")},
        {quoted(dir.file("soft")) + " -o " + quoted(dir.file("v")), dir.file("v")},
        {"- -o " + quoted(dir.file("v")) + " < " + quoted(dir.file("v")), dir.file("v")},
    };
    for (const Case& c : cases) {
        const ProgramRun run = run_mkselfdoc("unpack " + c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(run.err.rfind("mkselfdoc: " + c.output + ": is the viewer being unpacked", 0), 0U)
            << run.err;
        EXPECT_EQ(read_whole_file(dir.file("v")), viewer) << c.arguments;
    }
    EXPECT_EQ(dir.listing(), "doc.txt hard soft v");
}

// Every write to the standard output and error is checked, the last
// flush too: a full disk is exit status 1 and, where it can still be
// written, one line that says so.
TEST(Streams, AFullOutputIsAnError)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "see ~1 here\n");
    ASSERT_EQ(pack_file(dir, "doc.txt", "v").status, 0);
    const std::string doc = quoted(dir.file("doc.txt"));
    const std::string viewer = quoted(dir.file("v"));
    const std::string full = "mkselfdoc: (standard output): cannot write: No space left on device\n";
    const std::pair<std::string, std::string> cases[] = {
        {"--help > /dev/full", full},
        {"--version > /dev/full", full},
        {"preview " + doc + " > /dev/full", full},
        {"unpack " + viewer + " > /dev/full", full},
        {"unpack " + viewer + " -o - > /dev/full", full},
        {"info " + viewer + " > /dev/full", full},
        {"check " + doc + " 2> /dev/full", ""},
        {"pack " + doc + " -o " + quoted(dir.file("w")) + " 2> /dev/full", ""},
        {"pack " + doc + " -o " + quoted(dir.file("w")) + " 2>&-", ""},
        {"unpack " + viewer + " -o /dev/full",
         "mkselfdoc: /dev/full: cannot write: No space left on device\n"},
    };
    for (const auto& [arguments, err] : cases) {
        const ProgramRun run = run_mkselfdoc(arguments);
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_EQ(run.err, err) << arguments;
    }
    // A pack whose warnings could not be said writes no program; one with
    // nothing to say needs no standard error.
    EXPECT_EQ(dir.listing(), "doc.txt v");
    write_whole_file(dir.file("clean.txt"), "clean\n");
    const ProgramRun clean =
        run_mkselfdoc("pack " + quoted(dir.file("clean.txt")) + " -o " + quoted(dir.file("w")) + " 2>&-");
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(dir.listing(), "clean.txt doc.txt v w");
}

TEST(Version, AndHelp)
{
    const ProgramRun version = run_mkselfdoc("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("mkselfdoc ", 0), 0U);
    const ProgramRun help = run_mkselfdoc("--help");
    for (const char* word : {"pack", "check", "preview", "unpack", "info", "--encoding", "NPage", "'needle'"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    // A command asked for its help gives the same help, whatever else it
    // is given; behind "--" it is a file's name.
    for (const std::string arguments :
         {"pack --help", "check doc.txt -h", "preview --keys Down --help", "unpack -h", "info x --help"}) {
        const ProgramRun run = run_mkselfdoc(arguments);
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_EQ(run.out, help.out) << arguments;
        EXPECT_EQ(run.err, "") << arguments;
    }
    const ProgramRun file = run_mkselfdoc("info -- --help");
    EXPECT_EQ(file.status, 1);
    EXPECT_EQ(file.out, "");
}

// The help and the man page name the same targets, formats, options and key
// names, so neither falls behind when one of them grows.
TEST(ManPage, NamesWhatTheHelpNames)
{
    const std::string help = run_mkselfdoc("--help").out;
    std::ifstream file(std::string(SELFDOC_MAN_DIR) + "/mkselfdoc.1");
    ASSERT_TRUE(file) << SELFDOC_MAN_DIR;
    const std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto in_page = [&](std::string word) {
        // The page writes every hyphen as a backslash and a hyphen.
        for (std::size_t at = word.find('-'); at != std::string::npos; at = word.find('-', at + 2))
            word.replace(at, 1, "\\-");
        return page.find(word) != std::string::npos;
    };
    for (const char* word :
         {"linux-x86_64", "linux-arm64", "dos", "windows", "html", "svg", "attrs", "--title", "--encoding",
          "--keys", "--format", "--target", "--help", "--version", "KP0-KP9"}) {
        EXPECT_NE(help.find(word), std::string::npos) << "help lacks " << word;
        EXPECT_TRUE(in_page(word)) << "man page lacks " << word;
    }
    // Every option the preview line of the usage takes is in the page's
    // synopsis of preview.
    const std::size_t preview = page.find(".B mkselfdoc preview");
    const std::size_t next = page.find(".B mkselfdoc unpack");
    ASSERT_NE(preview, std::string::npos);
    for (const char* option : {"\\-\\-keys", "\\-\\-format", "\\-\\-title", "\\-\\-encoding"})
        EXPECT_NE(page.substr(preview, next - preview).find(option), std::string::npos) << option;
}

} // namespace
} // namespace selfdoc

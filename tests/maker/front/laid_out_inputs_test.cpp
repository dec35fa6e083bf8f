// --from terminal and markdown through the command line, as an author packs
// a manual page or a README: from a pipe, by the file's name, and back.
#include <gtest/gtest.h>

#include <string>

#include "maker/mkselfdoc_run.h"

namespace selfdoc {
namespace {

using test::quoted;
using test::run_mkselfdoc;
using test::TempDir;
using test::write_whole_file;

TEST(LaidOutInputs, AManualPageFromAPipeAndAReadmeByItsName)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string arguments; // after pack, before -o
        std::string input;     // on the standard input
        std::string unpacked;  // its text back
        std::string errors;
    };
    write_whole_file(dir.file("notes.md"), "# Notes\n\nSome *text*.\n");
    write_whole_file(dir.file("notes.txt"), "# Notes\n\nSome *text*.\n");
    const Case cases[] = {
        {"manual page from a pipe", "--from terminal -", "N\bNA\bAM\bME\bE\n  ~ x_\by\n",
         "~#1~0ENAME~07\n~07  ~~ x~0Ay~07\n", ""},
        {"terminal output by its signs", "-", "a \x1B[1mbold\x1B[0m\n", "~07a ~0Fbold~07\n",
         "(standard input):1:3: note: read as terminal output, as it holds terminal colour sequences at 1:3; "
         "--from text shows its control characters as glyphs\n"},
        {"Markdown by its name", quoted(dir.file("notes.md")), "",
         // The page's colour before the mark, which must stand at its line's start.
         "~17\n~#1~30  Notes                                                                         ~17\n\n"
         "~17  Some ~1Btext~17.\n",
         dir.file("notes.md") +
             ":1:1: note: read as Markdown, as its name ends in .md; --from text shows it as it stands\n"},
        {"Markdown from a pipe", "--from markdown -", "Some *text*.\n", "~17  Some ~1Btext~17.\n", ""},
        {"other names are not Markdown", quoted(dir.file("notes.txt")), "", "# Notes\n\nSome *text*.\n", ""},
    };
    for (const Case& c : cases) {
        const auto packed = run_mkselfdoc("pack " + c.arguments + " -o " + quoted(dir.file("v")), c.input);
        EXPECT_EQ(packed.status, 0) << c.name << ": " << packed.err;
        EXPECT_EQ(packed.err, c.errors) << c.name;
        const auto unpacked = run_mkselfdoc("unpack " + quoted(dir.file("v")) + " --encoding utf8");
        EXPECT_EQ(unpacked.out, c.unpacked) << c.name;
    }
}

TEST(LaidOutInputs, AnUnknownFormatIsAWrongCommandLine)
{
    const auto run = run_mkselfdoc("check --from roff x");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("auto, terminal, selfdoc, text or markdown"), std::string::npos) << run.err;
}

} // namespace
} // namespace selfdoc

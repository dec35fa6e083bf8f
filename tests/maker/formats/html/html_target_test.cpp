// HTML documents through mkselfdoc as a user runs it: pack --target html,
// then info and unpack on the page, and the preview's pictures.
#include <gtest/gtest.h>

#include <string>

#include "maker/mkselfdoc_run.h"

namespace selfdoc {
namespace {

using test::ProgramRun;
using test::quoted;
using test::read_whole_file;
using test::run_mkselfdoc;
using test::TempDir;
using test::write_whole_file;

TEST(HtmlTarget, PackInfoAndUnpack)
{
    if (!SELFDOC_BROWSER_VIEWER_BUILT)
        GTEST_SKIP() << "this mkselfdoc was built without the browser viewer";
    TempDir dir;
    const std::string document = "first line\n~1Esecond~07 ~#2line\nlast line\n";
    write_whole_file(dir.file("doc.txt"), document);
    ProgramRun run = run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " --target html -o " +
                                   quoted(dir.file("doc.html")) + " --title 'Notes & <more>'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.listing(), "doc.html doc.txt");
    const std::string page = read_whole_file(dir.file("doc.html"));
    EXPECT_EQ(page.substr(0, 16), "<!DOCTYPE html>\n");
    EXPECT_NE(page.find("<title>Notes &amp; &lt;more&gt;</title>"), std::string::npos);

    run = run_mkselfdoc("info " + quoted(dir.file("doc.html")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("title:       Notes & <more>\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("lines:       3 (and the end-of-file line)\n"), std::string::npos);
    EXPECT_NE(run.out.find("jump marks:  F2 (~#2) line 2\n"), std::string::npos);
    run = run_mkselfdoc("unpack " + quoted(dir.file("doc.html")));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, document);

    // A page that does not hold is refused, the reason named.
    std::string damaged = page;
    damaged.replace(damaged.find("0x0100"), 6, "0x0200");
    write_whole_file(dir.file("damaged.html"), damaged);
    run = run_mkselfdoc("unpack " + quoted(dir.file("damaged.html")));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "mkselfdoc: " + dir.file("damaged.html") +
                           ": the page's segment carries no selfdoc signature\n");

    run = run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " --target web -o x");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(
        run.err.find("(host, linux-x86_64, linux-arm64, windows, dos or html, a comma list of them, or all)"),
        std::string::npos);
}

// A page of a 40 KB document stays under 150 KB (bench/html_bench.py prints
// what it is made of); --lang names its language, for HTML pages alone.
TEST(HtmlTarget, ThePageOfA40KbDocumentAndItsLanguage)
{
    if (!SELFDOC_BROWSER_VIEWER_BUILT)
        GTEST_SKIP() << "this mkselfdoc was built without the browser viewer";
    TempDir dir;
    std::string document;
    for (int line = 0; document.size() < 40 * 1024; ++line)
        document +=
            "line " + std::to_string(line) + " of prose, ~1Ecoloured~07 now and then, ~~ and more words\n";
    write_whole_file(dir.file("doc.txt"), document);
    const std::string pack =
        "pack " + quoted(dir.file("doc.txt")) + " --target html -o " + quoted(dir.file("doc.html"));
    ProgramRun run = run_mkselfdoc(pack);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = read_whole_file(dir.file("doc.html"));
    EXPECT_LT(page.size(), 150'000U);
    EXPECT_NE(page.find("<html lang=\"en\">"), std::string::npos);

    run = run_mkselfdoc(pack + " --lang pt-BR");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(read_whole_file(dir.file("doc.html")).find("<html lang=\"pt-BR\">"), std::string::npos);
    for (const std::string wrong : {"e", "en_GB", "en-", "\"><script>", "toolonglanguage"}) {
        run = run_mkselfdoc(pack + " --lang " + quoted(wrong));
        EXPECT_EQ(run.status, 2) << wrong;
        EXPECT_EQ(run.err.find("mkselfdoc: --lang: " + wrong + " is not a language tag"), 0U) << run.err;
    }
    run = run_mkselfdoc("pack " + quoted(dir.file("doc.txt")) + " --target dos --lang de -o " +
                        quoted(dir.file("DOC.EXE")));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--lang is for --target html"), std::string::npos) << run.err;
}

TEST(HtmlTarget, PreviewPictures)
{
    TempDir dir;
    write_whole_file(dir.file("doc.txt"), "~1Fhello\n");
    const std::string doc = quoted(dir.file("doc.txt"));
    ProgramRun run = run_mkselfdoc("preview " + doc + " --format svg --keys Down");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 4), "<svg");
    EXPECT_NE(run.out.find("fill=\"#FFFFFF\">hello</text>"), std::string::npos);
    run = run_mkselfdoc("preview " + doc + " --format html");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("color:#FFFFFF;background-color:#0000AA\">hello"), std::string::npos);

    // The cursor shows while the viewer waits for keys, not once it has quit.
    const std::string preview = "preview " + doc;
    for (const std::string format : {"svg", "html"}) {
        const std::string cursor = format == "svg" ? "height=\"3\"" : "box-shadow";
        const std::string options = " --format " + format;
        run = run_mkselfdoc(preview + options + " --keys Down");
        EXPECT_NE(run.out.find(cursor), std::string::npos) << format;
        run = run_mkselfdoc(preview + options + " --keys Escape");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find(cursor), std::string::npos) << format;
    }
}

} // namespace
} // namespace selfdoc

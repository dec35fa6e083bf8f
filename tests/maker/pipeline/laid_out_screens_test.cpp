// Whole screens of documents laid out from Markdown and from a manual
// page, as the viewer shows them: the golden files were read by a person
// in the preview's picture form before they were fixed.
//
// The manual page fixtures are frob.1 formatted by groff for an 80-column
// terminal, once with overstrike and once with colour sequences:
//   LC_ALL=C groff -man -Tascii -rLL=80n frob.1 > frob.overstrike.txt
//   GROFF_SGR=1 LC_ALL=C groff -man -Tascii -rLL=80n frob.1 > frob.sgr.txt
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "maker/codec/block_builder.h"
#include "maker/pipeline/document_source.h"
#include "maker/preview/key_script.h"
#include "maker/preview/preview.h"
#include "support/screen_dump.h"

namespace selfdoc {
namespace {

constexpr std::size_t read_limit = 1 << 20;

// The screen after keys, the fixture read as format (auto: as its name and
// bytes show) under title.
PcScreen screen_of(const std::string& fixture, InputFormat format, const std::string& keys,
                   const std::string& title_text)
{
    DocumentOptions options;
    options.input = std::string(SELFDOC_PIPELINE_FIXTURES) + "/" + fixture;
    options.from = format;
    const auto document = load_document(options, read_limit);
    EXPECT_TRUE(document.ok()) << fixture;
    Findings findings;
    const auto title = make_title(title_text, findings);
    auto image = std::make_unique<SegmentImage>();
    EXPECT_TRUE(build_segment(document.value().lines, title.value(), *image).ok());
    const auto script = parse_key_script(keys);
    EXPECT_TRUE(script.ok()) << keys;
    return run_preview(*image, script.value()).screen;
}

TEST(LaidOutScreens, MarkdownReadme)
{
    struct Case {
        const char* keys;
        const char* golden;
    };
    const Case cases[] = {
        {"", "markdown_contents"},            // the contents list, the title, a code block in a list
        {"NPage", "markdown_lists"},          // lists, task lists, a quote, a rule
        {"NPage NPage", "markdown_table"},    // a table wrapped within its cells, raw HTML, the links
        {"F2 F2", "markdown_section"},        // F2 to the second section, through its mark
        {"N '16' Enter", "markdown_line_16"}, // the contents list's number of Installing
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::compare_with_golden(
                      screen_of("README.md", InputFormat::automatic, c.keys, "README.md"), c.golden),
                  "")
            << c.keys;
}

TEST(LaidOutScreens, ManualPageInBothFormsOfTerminalText)
{
    // Overstrike and colour sequences show the same page; F1 steps through
    // the section headings.
    for (const char* fixture : {"frob.overstrike.txt", "frob.sgr.txt"}) {
        for (const InputFormat format : {InputFormat::automatic, InputFormat::terminal}) {
            EXPECT_EQ(
                test::compare_with_golden(screen_of(fixture, format, "", "frob(1)"), "manual_page_start"), "")
                << fixture;
            EXPECT_EQ(test::compare_with_golden(screen_of(fixture, format, "F1 F1 F1", "frob(1)"),
                                                "manual_page_description"),
                      "")
                << fixture;
        }
    }
}

} // namespace
} // namespace selfdoc

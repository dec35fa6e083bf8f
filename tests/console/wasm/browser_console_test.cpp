#include "console/wasm/browser_console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chain/command_chain.h"
#include "commands/print.h"
#include "support/command_keys.h"
#include "support/test_pc.h"

namespace selfdoc {
namespace {

// What the page was asked to do, one line per output.
class RecordingPage final : public PageServices {
public:
    void open_output(PageOutput kind, const char* name, size_t length) override
    {
        const char* kinds[] = {"download ", "printer", "printed view"};
        m_current = kinds[static_cast<int>(kind)] + (name != nullptr ? std::string(name, length) : "") + ": ";
        m_attribute = 0x07;
    }
    void write_output(const uint8_t* text, size_t count, uint8_t attribute) override
    {
        if (attribute != m_attribute)
            m_current += "{" + std::to_string(attribute) + "}";
        m_attribute = attribute;
        m_current.append(reinterpret_cast<const char*>(text), count);
    }
    void close_output() override { outputs.push_back(m_current); }

    std::vector<std::string> outputs;

private:
    std::string m_current;
    uint8_t m_attribute = 0x07;
};

const std::string stored = "caf\x82 \xC9\xCD\xBB\r\n~1Esmile~07 \x01 ~~~#1\r\n        \x1A\r\n";

// What print does: create (or else open), one write of the document, close.
std::string print_to(BrowserConsole& console, const char* name)
{
    FileHandle handle{};
    if (!console.create_file(name, handle) && !console.open_file(name, handle))
        return "refused";
    const auto* bytes = reinterpret_cast<const uint8_t*>(stored.data());
    if (console.write_file(handle, bytes, static_cast<uint16_t>(stored.size())) !=
        static_cast<int>(stored.size()))
        return "short write";
    console.close_file(handle);
    return "written";
}

// A file name becomes a download under its last part and the printer names
// open the print dialog, both on the text as the screen shows it, markup
// left out and its colours kept; NUL takes everything and the page hears
// nothing; an empty last part is refused as a folder is.
TEST(BrowserConsole, PrintTargets)
{
    struct Case {
        const char* name;
        const char* result;
        std::string output; // empty: the page was asked for nothing
    };
    const std::string text = "café ╔═╗\n{30}smile{7} ☺ ~\n";
    const Case cases[] = {
        {"notes.txt", "written", "download notes.txt: " + text},
        {"C:\\DOCS\\NOTES.TXT", "written", "download NOTES.TXT: " + text},
        {"/home/reader/out", "written", "download out: " + text},
        {"PRN", "written", "printer: " + text},
        {"lpt1:", "written", "printer: " + text},
        {"LPT2", "written", "printer: " + text},
        {"nul", "written", ""},
        {"", "refused", ""},
        {"folder/", "refused", ""},
        {"C:\\", "refused", ""},
    };
    for (const Case& c : cases) {
        RecordingPage page;
        BrowserConsole console(page);
        EXPECT_EQ(print_to(console, c.name), c.result) << c.name;
        EXPECT_EQ(page.outputs, c.output.empty() ? std::vector<std::string>{} : std::vector{c.output})
            << c.name;
    }
}

TEST(BrowserConsole, OneOutputAtATimeAndOnlyItsHandle)
{
    RecordingPage page;
    BrowserConsole console(page);
    FileHandle first{};
    FileHandle second{};
    ASSERT_TRUE(console.create_file("a.txt", first));
    EXPECT_FALSE(console.create_file("b.txt", second));
    EXPECT_EQ(console.write_file(first + 1, reinterpret_cast<const uint8_t*>("x"), 1), -1);
    console.close_file(first + 1);
    EXPECT_TRUE(page.outputs.empty());
    console.close_file(first);
    EXPECT_EQ(page.outputs, std::vector<std::string>{"download a.txt: "});
    EXPECT_EQ(console.write_file(first, reinterpret_cast<const uint8_t*>("x"), 1), -1);
    EXPECT_TRUE(console.create_file("b.txt", second));
}

// A viewer on the browser console, typed at as the page types.
class BrowserViewer {
public:
    explicit BrowserViewer(const std::string& document)
        : m_source(document), m_image(m_source.image()), m_segment(m_image.data()), m_console(page),
          m_viewer(m_segment, m_console)
    {
        start_viewer(m_viewer);
    }

    void type(const std::vector<Key>& keys)
    {
        for (const Key key : keys)
            press_key(m_viewer, key);
    }
    [[nodiscard]] std::string row(int row) const
    {
        std::string text;
        for (int column = 0; column < screen_columns; ++column)
            text += static_cast<char>(m_console.screen().cell(row, column).character);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    [[nodiscard]] CursorPosition cursor() const { return m_console.screen().cursor(); }
    Viewer& viewer() { return m_viewer; }
    BrowserConsole& console() { return m_console; }

    RecordingPage page;

private:
    test::TestViewer m_source;
    SegmentImage m_image;
    Segment m_segment;
    BrowserConsole m_console;
    Viewer m_viewer;
};

// The print prompt says that a name downloads, on the row between its hint
// and its field, in the prompt's attribute; the field stays where it is.
TEST(BrowserConsole, ThePrintPromptSaysANameDownloads)
{
    using namespace test::command_keys;
    BrowserViewer browser("~1Ftext\n");
    test::TestViewer memory("~1Ftext\n");
    memory.start({print});
    browser.type({print});
    for (const int row : {1, 2, 3, 5, 6, 24})
        EXPECT_EQ(browser.row(row), memory.row_trimmed(row)) << row;
    EXPECT_EQ(memory.row_trimmed(download_hint_row), "");
    EXPECT_EQ(browser.row(download_hint_row), "  or a file name to download it as UTF-8 text");
    EXPECT_EQ(browser.console().screen().cell(download_hint_row, 2).attribute, 0x1F);
    EXPECT_EQ(browser.cursor(), (CursorPosition{5, 9}));
    browser.type(test::command_keys::typed("notes.txt"));
    browser.type({enter});
    EXPECT_EQ(browser.page.outputs, std::vector<std::string>{"download notes.txt: {31}text\n"});
    EXPECT_EQ(browser.row(download_hint_row), "");
}

// The printed view is the document's text as print gives it, the
// end-of-file line left out.
TEST(BrowserConsole, ThePrintedView)
{
    BrowserViewer browser("one ~#1~1Etwo~~\nthree\n");
    const PrintedBytes printed = printed_bytes(browser.viewer());
    browser.console().show_printed_view(printed.first, printed.count);
    EXPECT_EQ(browser.page.outputs, std::vector<std::string>{"printed view: one {30}two~\nthree\n"});
}

TEST(BrowserConsole, KeysAreHandedInNeverRead)
{
    RecordingPage page;
    BrowserConsole console(page);
    EXPECT_TRUE(console.read_key().ended);
}

} // namespace
} // namespace selfdoc

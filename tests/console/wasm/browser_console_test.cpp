#include "console/wasm/browser_console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace selfdoc {
namespace {

// What the page was asked to do, one line per output.
class RecordingPage final : public PageServices {
public:
    void open_output(PageOutput kind, const char* name, size_t length) override
    {
        m_current =
            (kind == PageOutput::download ? "download " + std::string(name, length) : "printer") + ": ";
    }
    void write_output(const uint8_t* bytes, size_t count) override
    {
        m_current.append(reinterpret_cast<const char*>(bytes), count);
    }
    void close_output() override { outputs.push_back(m_current); }

    std::vector<std::string> outputs;

private:
    std::string m_current;
};

const std::string stored = "caf\x82 \xC9\xCD\xBB\r\nsmile \x01\r\n        \x1A\r\n";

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

// A file name becomes a download of the bytes as stored under its last
// part; the printer names open the print dialog on the text as the screen
// shows it; NUL takes everything and the page hears nothing; an empty last
// part is refused as a folder is.
TEST(BrowserConsole, PrintTargets)
{
    struct Case {
        const char* name;
        const char* result;
        std::string output; // empty: the page was asked for nothing
    };
    const std::string text = "printer: café ╔═╗\nsmile ☺\n";
    const Case cases[] = {
        {"notes.txt", "written", "download notes.txt: " + stored},
        {"C:\\DOCS\\NOTES.TXT", "written", "download NOTES.TXT: " + stored},
        {"/home/reader/out", "written", "download out: " + stored},
        {"PRN", "written", text},
        {"lpt1:", "written", text},
        {"LPT2", "written", text},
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

TEST(BrowserConsole, KeysAreHandedInNeverRead)
{
    RecordingPage page;
    BrowserConsole console(page);
    EXPECT_TRUE(console.read_key().ended);
}

} // namespace
} // namespace selfdoc

#include "commands/print.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/linux/host_files.h"
#include "rules/dos_device_names.h"
#include "support/command_keys.h"
#include "support/screen_dump.h"
#include "support/test_pc.h"

namespace selfdoc {
namespace {

using test::TestViewer;

// These tests print through the host's files, as the terminal viewer does.
class HostFilesViewer : public TestViewer {
public:
    explicit HostFilesViewer(std::string_view document)
        : TestViewer(document, "TEST TITLE", test::Files::host)
    {
    }
};
namespace fs = std::filesystem;
namespace key = test::command_keys;

const char* const document = "Some ~1Ecoloured~07 text, ~~ a tilde and ~#3 a mark\nsecond line\n";

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_text(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The document text as the block stores it, end-of-file line included.
std::string stored_text(TestViewer& t)
{
    const auto* text = reinterpret_cast<const char*>(t.image().data() + text_address);
    return std::string(text, t.block().document_length());
}

class Print : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/selfdoc-print-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    // Prints to name from a started viewer; true when screen and view are
    // as before.
    bool print_leaves_view(HostFilesViewer& t, const std::string& name)
    {
        const std::string before = test::dump_screen(t.pc().screen());
        const std::int16_t top = t.block().top_line();
        t.type(key::prompted(key::print, name));
        const std::string after = test::dump_screen(t.pc().screen());
        EXPECT_EQ(after, before);
        return after == before && t.block().top_line() == top && t.block().column_offset() == 0;
    }

    fs::path folder;
};

TEST_F(Print, NewFileHoldsExactlyTheDocument)
{
    HostFilesViewer t(document);
    t.start();
    const fs::path out = folder / "out.txt";
    EXPECT_TRUE(print_leaves_view(t, out.string()));
    const std::string written = read_file(out);
    EXPECT_EQ(written.size(), t.block().document_length());
    EXPECT_EQ(written, stored_text(t));
    EXPECT_EQ(written.substr(0, 17), "Some ~1Ecoloured~");
    EXPECT_EQ(written.substr(written.size() - 11), std::string("        \x1A\r\n"));
}

TEST_F(Print, ExistingFileIsEmptiedAndTheNameKept)
{
    HostFilesViewer t(document);
    t.start();
    const fs::path out = folder / "old.txt";
    write_text(out, std::string(500, 'X'));
    t.type(key::prompted(key::print, out.string()));
    EXPECT_EQ(read_file(out), stored_text(t));

    // T and Enter at once write to the same target again.
    write_text(out, std::string(500, 'Y'));
    t.type({key::print, key::enter});
    EXPECT_EQ(read_file(out), stored_text(t));
}

TEST_F(Print, UnreachableTargetsLeaveScreenAndViewUnchanged)
{
    fs::create_directory(folder / "sub");
    // A FIFO nobody reads is opened without waiting for a reader.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    const std::string names[] = {
        (folder / "sub").string(),  (folder / "missing" / "out.txt").string(), "", "/dev/full",
        (folder / "fifo").string(),
    };
    for (const std::string& name : names) {
        HostFilesViewer t(test::numbered_lines(40));
        t.start({key::page_down});
        EXPECT_TRUE(print_leaves_view(t, name)) << name;
    }
    EXPECT_FALSE(fs::exists(folder / "missing"));
    if (::geteuid() != 0) {
        const fs::path locked = folder / "locked.txt";
        write_text(locked, "keep");
        fs::permissions(locked, fs::perms::owner_read);
        HostFilesViewer t(document);
        t.start();
        EXPECT_TRUE(print_leaves_view(t, locked.string()));
        EXPECT_EQ(read_file(locked), "keep");
    }
}

TEST_F(Print, EscWritesNothingAndEmptiesTheField)
{
    HostFilesViewer t(document);
    t.start();
    const fs::path out = folder / "never.txt";
    std::vector<Key> keys = key::prompted(key::print, out.string());
    keys.back() = key::esc;
    t.type(keys);
    EXPECT_FALSE(fs::exists(out));
    t.type({key::print}); // the keys run out at the prompt
    EXPECT_EQ(t.row_text(5).substr(9, 64), std::string(64, ' '));
}

TEST_F(Print, PromptAndFieldOnTheClearedWindow)
{
    HostFilesViewer t(test::numbered_lines(40) + "~1Ein colour\n");
    t.start({{0x4F, 0}}); // End: the last line's colour code is drawn
    ASSERT_EQ(t.viewer().text_attr, 0x1E);
    t.type(key::prompted(key::print, "NUL"));
    t.type({key::print, key::right, key::right});
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "print_prompt"), "");
    EXPECT_EQ(t.row_trimmed(2), "");
    EXPECT_EQ(t.row_trimmed(3), "  If you want to print the file enter LPT1 or LPT2");
    EXPECT_EQ(t.row_text(5).substr(0, 13), "  ENTER: NUL ");
    EXPECT_EQ(t.attr(3, 2), 0x1E);
    EXPECT_EQ(t.attr(5, 8), 0x1E);
    EXPECT_EQ(t.attr(5, 9), 0x70);
    EXPECT_EQ(t.attr(5, 72), 0x70);
    EXPECT_EQ(t.attr(5, 73), 0x1E);
    EXPECT_EQ(t.pc().read_cursor().row, 5);
    EXPECT_EQ(t.pc().read_cursor().column, 11);
    // The status row still shows the view's numbers.
    EXPECT_EQ(t.row_text(24).substr(63), "Row=0019,Col=001 ");
    for (const int row : {1, 4, 6, 23})
        EXPECT_EQ(t.row_trimmed(row), "") << row;
}

TEST(DosDeviceNames, Table)
{
    struct Case {
        const char* name;
        DosDevice device;
    };
    const Case cases[] = {
        {"LPT1", DosDevice::printer_1},  {"lpt1:", DosDevice::printer_1},  {"Prn", DosDevice::printer_1},
        {"PRN:", DosDevice::printer_1},  {"LPT2", DosDevice::printer_2},   {"lPt2:", DosDevice::printer_2},
        {"NUL", DosDevice::null_device}, {"nul:", DosDevice::null_device}, {"LPT3", DosDevice::none},
        {"LPT1::", DosDevice::none},     {"LPT1 ", DosDevice::none},       {"./LPT1", DosDevice::none},
        {"NULL", DosDevice::none},       {":", DosDevice::none},           {"", DosDevice::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dos_device_named(c.name), c.device) << c.name;
}

TEST_F(Print, NulTakesEverythingAndCreatesNothing)
{
    const fs::path here = fs::current_path();
    fs::current_path(folder);
    HostFilesViewer t(document);
    t.start();
    EXPECT_TRUE(print_leaves_view(t, "nul:"));
    FileHandle handle{};
    ASSERT_TRUE(HostFiles::open_file("NUL", handle));
    EXPECT_EQ(HostFiles::write_file(handle, reinterpret_cast<const std::uint8_t*>("abc"), 3), 3);
    HostFiles::close_file(handle);
    fs::current_path(here);
    EXPECT_TRUE(fs::is_empty(folder));
}

// The spooler's lp, first on PATH, for a machine without a parallel port.
class PrintToSpooler : public Print {
protected:
    void SetUp() override
    {
        Print::SetUp();
        if (fs::exists("/dev/lp0") || fs::exists("/dev/lp1"))
            GTEST_SKIP() << "this machine has a parallel port";
        const char* path = std::getenv("PATH");
        saved_path = path != nullptr ? path : "";
        ::setenv("PATH", (folder.string() + ":" + saved_path).c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", saved_path.c_str(), 1);
        Print::TearDown();
    }
    void fake_lp(const std::string& body)
    {
        const fs::path lp = folder / "lp";
        write_text(lp, "#!/bin/sh\n" + body + "\n");
        fs::permissions(lp, fs::perms::owner_all);
    }
    static bool no_child_left() { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

    std::string saved_path;
};

TEST_F(PrintToSpooler, PrinterNamesFeedLpItsStandardInput)
{
    const fs::path capture = folder / "job";
    // Without a controlling terminal /dev/tty cannot be opened.
    fake_lp("cat > '" + capture.string() + "'; (exec 3</dev/tty) 2>/dev/null || echo detached >> '" +
            capture.string() + ".tty'");
    for (const char* name : {"LPT1", "prn", "lpt2:"}) {
        HostFilesViewer t(document);
        t.start();
        EXPECT_TRUE(print_leaves_view(t, name)) << name;
        EXPECT_EQ(read_file(capture), stored_text(t)) << name;
        fs::remove(capture);
    }
    // lp ran without the terminal, and nothing is left to reap.
    EXPECT_EQ(read_file(folder / "job.tty"), "detached\ndetached\ndetached\n");
    EXPECT_TRUE(no_child_left());
}

TEST_F(PrintToSpooler, NoSpoolerIsATargetThatCannotBeOpened)
{
    ::setenv("PATH", folder.string().c_str(), 1);
    HostFilesViewer t(document);
    t.start();
    EXPECT_TRUE(print_leaves_view(t, "LPT1"));
    EXPECT_FALSE(fs::exists("LPT1"));
}

TEST_F(PrintToSpooler, HungOrFailingSpoolerDoesNotHoldTheViewer)
{
    for (const char* body : {"exec sleep 60", "exit 3", "trap '' TERM; cat >/dev/null; sleep 60"}) {
        fake_lp(body);
        HostFilesViewer t(document);
        t.start();
        const auto began = std::chrono::steady_clock::now();
        EXPECT_TRUE(print_leaves_view(t, "LPT1")) << body;
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(15)) << body;
        EXPECT_TRUE(no_child_left()) << body;
    }
}

} // namespace
} // namespace selfdoc

#include "commands/print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "console/linux/host_files.h"
#include "rules/dos_device_names.h"
#include "screen/print_trouble.h"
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

    // Prints to name from a started viewer, which cannot be done: the view
    // comes back as it was but for the status row, whose words it returns.
    static std::string print_trouble(HostFilesViewer& t, const std::string& name)
    {
        std::vector<std::string> before;
        for (int row = 0; row < status_row; ++row)
            before.push_back(t.row_text(row) + t.row_attrs(row));
        const std::int16_t top = t.block().top_line();
        t.type(key::prompted(key::print, name));
        for (int row = 0; row < status_row; ++row)
            EXPECT_EQ(t.row_text(row) + t.row_attrs(row), before[row]) << name << ", row " << row;
        EXPECT_EQ(t.block().top_line(), top) << name;
        return t.row_trimmed(status_row);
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

TEST_F(Print, UnreachableTargetsAreSaidOnTheStatusRow)
{
    fs::create_directory(folder / "sub");
    // A FIFO nobody reads is opened without waiting for a reader.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string name;
        const char* said;
    };
    const Case cases[] = {
        {(folder / "sub").string(), "the name is a folder"},
        {(folder / "sub").string() + "/", "the name is a folder"},
        {(folder / "missing" / "out.txt").string(), "no such file or folder"},
        {"", "no name was given"},
        {"/dev/full", "the disk is full"},
        {(folder / "fifo").string(), "nothing reads from it"},
    };
    for (const Case& c : cases) {
        HostFilesViewer t(test::numbered_lines(40));
        t.start({key::page_down});
        EXPECT_EQ(print_trouble(t, c.name), std::string("Not printed: ") + c.said) << c.name;
    }
    EXPECT_FALSE(fs::exists(folder / "missing"));
    if (::geteuid() != 0) {
        const fs::path locked = folder / "locked.txt";
        write_text(locked, "keep");
        fs::permissions(locked, fs::perms::owner_read);
        HostFilesViewer t(document);
        t.start();
        EXPECT_EQ(print_trouble(t, locked.string()), "Not printed: access denied");
        EXPECT_EQ(read_file(locked), "keep");
    }
}

// Any terminal, the viewer's own too, is given the glyphs the screen
// shows and the line ends, never a control byte: no escape sequence in a
// document reaches it.
TEST_F(Print, ATerminalIsGivenGlyphsNotControlBytes)
{
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    HostFilesViewer t("\x1b]2;INJECTED\x07\x1b[2J caf\x82 \x01 ~1Ex\n\x9b"
                      "31m end\n");
    t.start();
    t.type(key::prompted(key::print, ::ttyname(slave)));
    EXPECT_EQ(t.row_text(status_row).substr(0, 4), "Esc=");
    ::close(slave);
    std::string shown;
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(n));
    ::close(master);
    // The terminal turns the lone LF of each CR LF into CR LF on output.
    EXPECT_EQ(shown, "\u2190]2;INJECTED\u2022\u2190[2J caf\u00e9 \u263a ~1Ex\r\r\n\u00a2"
                     "31m end\r\r\n");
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

// The line stands in place of the key list, in the status row's colours,
// the cursor where the status row leaves it.
TEST(PrintTrouble, TheLineTakesTheStatusRow)
{
    TestViewer t(test::numbered_lines(40));
    t.start({key::page_down});
    t.pc().fail_prints(FileTrouble::disk_full);
    t.type(key::prompted(key::print, "out.txt"));
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "print_trouble"), "");
    EXPECT_EQ(t.row_text(status_row), "Not printed: the disk is full" + std::string(51, ' '));
    std::string frame_attrs;
    for (int column = 0; column < screen_columns; ++column)
        frame_attrs += "0F";
    EXPECT_EQ(t.row_attrs(status_row), frame_attrs);
    EXPECT_EQ(t.pc().read_cursor().row, status_row);
    EXPECT_EQ(t.pc().read_cursor().column, screen_columns - 1);
    EXPECT_TRUE(t.pc().files().empty());
}

// The next key is carried out as usual, and the status row is back after
// it, also where that key draws nothing: the screen is the one the key
// gives after a print that worked.
TEST(PrintTrouble, TheNextKeyIsCarriedOutAsUsualAndTheStatusRowComesBack)
{
    const std::vector<Key> next_keys[] = {
        {test::keys::up},
        {test::keys::page_up},
        {test::keys::space},
        {test::keys::shift_f1},
        {test::keys::down},
        {key::page_down},
        {key::home},
        {key::print},
        {key::find},
        {key::go_to},
        {key::right},
        {key::esc},
        {key::function_key('3')},
    };
    for (const std::vector<Key>& next : next_keys) {
        TestViewer failed(test::numbered_lines(40) + "~#3 mark\n");
        failed.start();
        failed.pc().fail_prints(FileTrouble::no_printer);
        failed.type(key::prompted(key::print, "LPT1"));
        ASSERT_EQ(failed.row_trimmed(status_row), "Not printed: no default printer is set");
        failed.type(next);

        TestViewer usual(test::numbered_lines(40) + "~#3 mark\n");
        usual.start(key::prompted(key::print, "LPT1"));
        usual.type(next);
        EXPECT_EQ(test::dump_screen(failed.pc().screen()), test::dump_screen(usual.pc().screen()))
            << "scan " << int{next[0].scan};
        EXPECT_EQ(failed.block().top_line(), usual.block().top_line()) << "scan " << int{next[0].scan};
    }
}

// Every trouble has words that fit the row behind "Not printed: ".
TEST(PrintTrouble, EveryTroubleHasWordsOfItsOwn)
{
    std::vector<std::string> seen;
    for (int value = 1; value < file_trouble_count; ++value) {
        const StatusLine line = print_trouble_line(static_cast<FileTrouble>(value));
        const std::string text(line.data(), line.data() + screen_columns);
        EXPECT_EQ(text.substr(0, 13), "Not printed: ") << value;
        EXPECT_EQ(text.back(), ' ') << value;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), text), 0) << text;
        seen.push_back(text);
    }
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
        // As the terminal viewer does: an lp that has gone is an error of
        // the write, not a signal.
        saved_pipe_action = ::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override
    {
        ::signal(SIGPIPE, saved_pipe_action);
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
    sighandler_t saved_pipe_action = SIG_DFL;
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

TEST_F(PrintToSpooler, NoSpoolerIsSaid)
{
    ::setenv("PATH", folder.string().c_str(), 1);
    HostFilesViewer t(document);
    t.start();
    EXPECT_EQ(print_trouble(t, "LPT1"), "Not printed: no print spooler was found");
    EXPECT_FALSE(fs::exists("LPT1"));
}

// An lp that stops reading, or fails, loses the job: it is said, and the
// viewer is held a bounded time and keeps no child.
TEST_F(PrintToSpooler, AStalledOrFailingSpoolerIsSaidAndEnded)
{
    struct Case {
        const char* body;
        const char* said;
    };
    const Case cases[] = {
        {"exec sleep 60", "the printer stopped taking the text"},
        {"head -c 5 >/dev/null; trap '' TERM; sleep 60", "the printer stopped taking the text"},
        {"exit 3", "the print spooler failed"},
        {"cat >/dev/null; exit 1", "the print spooler failed"},
    };
    for (const Case& c : cases) {
        fake_lp(c.body);
        HostFilesViewer t(document);
        t.start();
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(print_trouble(t, "LPT1"), std::string("Not printed: ") + c.said) << c.body;
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(15)) << c.body;
        EXPECT_TRUE(no_child_left()) << c.body;
    }
}

// Once lp has read the whole job it is never ended: one still at work
// after the viewer stops waiting for it finishes the job on its own.
TEST_F(PrintToSpooler, ASpoolerThatHasTheWholeJobIsLeftToFinish)
{
    const fs::path job = folder / "job";
    fake_lp("trap '' TERM; cat > '" + job.string() + ".part'; sleep 7; mv '" + job.string() + ".part' '" +
            job.string() + "'");
    HostFilesViewer t(document);
    t.start();
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(print_leaves_view(t, "LPT1"));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(7));
    while (!fs::exists(job) && std::chrono::steady_clock::now() - began < std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(read_file(job), stored_text(t));
    // The next print reaps it.
    fake_lp("cat >/dev/null");
    EXPECT_TRUE(print_leaves_view(t, "LPT1"));
    EXPECT_TRUE(no_child_left());
}

} // namespace
} // namespace selfdoc

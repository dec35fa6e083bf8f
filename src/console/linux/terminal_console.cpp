#include "console/linux/terminal_console.h"

#include "console/linux/environment.h"
#include "console/linux/host_files.h"
#include "console/linux/kernel.h"
#include "console/video/size_notice.h"
#include "rules/pc_keyboard.h"

namespace selfdoc {
namespace {

// How long quitting waits for the answers to the startup queries, so that
// none arrives at the shell after us.
constexpr int64_t answer_wait_ms = 100;
constexpr int stdout_fd = 1;
// A stop's way out: the modes alone.
constexpr size_t stop_way_out_capacity = 128;

bool is_terminal(int fd)
{
    termios mode{};
    return !kernel::failed(kernel::terminal_mode(fd, mode));
}

// The key the terminal's character stands for, as the key decoder reads
// that byte; none for a character that is switched off.
bool is_key_of_character(Key key, uint8_t character)
{
    return character != 0 && key == bios_key(press_for_byte(character));
}

TerminalEnvironment environment_of_terminal()
{
    TerminalEnvironment found;
    found.colorterm = environment_value("COLORTERM");
    found.sty = environment_value("STY");
    found.lc_all = environment_value("LC_ALL");
    found.lc_ctype = environment_value("LC_CTYPE");
    found.lang = environment_value("LANG");
    return found;
}

} // namespace

bool TerminalConsole::start(const char* program, const char*& reason)
{
    if (!m_tty.open(reason))
        return false;
    m_program = program;
    m_stdout_is_terminal = is_terminal(stdout_fd);
    const TerminalTraits traits = traits_for(environment_of_terminal());
    m_presenter.set_traits(traits);
    // A print target that goes away mid-write gives an error, not a signal.
    kernel::set_signal_action(SIGPIPE, SIG_IGN, 0, 0);
    Tty::set_way_out(way_out, this);
    m_tty.enter_raw();
    m_started = true;
    send(enter_screen);
    if (traits.glyphs == GlyphSet::unicode) {
        send(width_probe);
        m_decoder.expect_position_report();
    }
    send(startup_queries);
    check_size();
    return true;
}

TakenModes TerminalConsole::taken_modes() const
{
    return TakenModes{m_kitty, m_title_pushed, m_presenter.traits().glyphs == GlyphSet::ascii};
}

void TerminalConsole::way_out(void* context, bool ending)
{
    static_cast<TerminalConsole*>(context)->write_way_out(ending);
}

void TerminalConsole::write_way_out(bool ending)
{
    if (!ending) {
        OwnedBytes<stop_way_out_capacity> bytes;
        restore_modes(bytes.buffer(), taken_modes());
        m_tty.write_all(bytes.buffer().data(), bytes.buffer().size());
        return;
    }
    // The program ends next: the frame's buffer is free, whatever it held.
    ByteBuffer& out = m_frame.buffer();
    out.clear();
    restore_modes(out, taken_modes());
    if (!m_small && m_viewed)
        append_last_view(out, m_presenter.shown(), m_presenter.traits(), m_presenter.view());
    m_tty.write_all(out.data(), out.size());
}

void TerminalConsole::send(const ByteBuffer& bytes)
{
    if (!m_ended && !m_tty.write_all(bytes.data(), bytes.size()))
        m_ended = true;
}

void TerminalConsole::send(const char* text)
{
    size_t length = 0;
    while (text[length] != '\0')
        ++length;
    if (!m_ended && !m_tty.write_all(reinterpret_cast<const uint8_t*>(text), length))
        m_ended = true;
}

void TerminalConsole::answer_replies()
{
    if (!m_kitty && m_decoder.kitty_answered()) {
        m_kitty = true;
        send(kitty_push);
    }
    TerminalTraits traits = m_presenter.traits();
    if (traits.glyphs == GlyphSet::unicode && m_decoder.reported_column() == wide_probe_column) {
        traits.glyphs = GlyphSet::unicode_narrow;
        m_presenter.set_traits(traits);
        ++m_screen_changes;
    }
}

void TerminalConsole::take_input(int timeout_ms)
{
    size_t room = m_decoder.room_for_bytes();
    room = room < read_capacity ? room : read_capacity;
    const TtyInput input = m_tty.read(m_input, room, timeout_ms);
    // The clock only matters to bytes that came or wait for the rest of a key.
    if (input.count > 0 || m_decoder.pending_bytes() > 0) {
        const int64_t now = kernel::monotonic_ms();
        m_decoder.feed(m_input, input.count, now);
        m_decoder.poll(now);
    }
    answer_replies();
    if (input.ended)
        m_ended = true;
    if (input.resumed)
        resume();
    if (input.resized)
        check_size();
}

void TerminalConsole::resume()
{
    // A continue without a stop finds the terminal as it was.
    if (!m_tty.take_again())
        return;
    send(enter_screen);
    if (m_kitty)
        send(kitty_push);
    // The stop's way out gave the title back.
    m_title_pushed = false;
    m_size = TerminalSize{};
    check_size();
}

void TerminalConsole::check_size()
{
    const TerminalSize size = m_tty.size();
    if (size == m_size)
        return;
    m_size = size;
    ++m_screen_changes;
    m_small = !fits_terminal(size.columns, size.rows);
    // Terminals rewrap or clear on a resize: paint everything again. A
    // terminal of 24 rows shows the title in the window's title instead.
    const TerminalView view{size.columns, size.rows, size.rows < screen_rows ? 1 : 0};
    m_presenter.set_view(view);
    const bool title_wanted = !m_small && view.first_row > 0;
    if (title_wanted != m_title_pushed) {
        send(title_wanted ? title_push : title_pop);
        m_title_pushed = title_wanted;
    }
    if (m_small) {
        ByteBuffer& out = m_frame.buffer();
        out.clear();
        size_notice(out, m_program, size.columns, size.rows);
        send(out);
    }
}

void TerminalConsole::present()
{
    if (m_small)
        return;
    ByteBuffer& out = m_frame.buffer();
    out.clear();
    m_presenter.present(screen().cells(), screen().cursor(), out);
    m_viewed = true;
    send(out);
}

bool TerminalConsole::job_control(Key key)
{
    if (is_key_of_character(key, Tty::interrupt_character())) {
        // Ends the program as the signal does, unless it was started with
        // the signal ignored.
        Tty::raise(SIGINT);
        return true;
    }
    if (is_key_of_character(key, Tty::suspend_character())) {
        Tty::raise(SIGTSTP);
        // Back here once continued: the terminal is taken again before
        // anything is drawn.
        resume();
        return true;
    }
    return false;
}

bool TerminalConsole::next_key(Key& key)
{
    while (m_decoder.key_pending()) {
        key = m_decoder.take_key();
        if (m_command_awaited && job_control(key))
            continue;
        // The notice shows instead of the screen: only Esc is carried out.
        if (!m_small || key.scan == scan::esc)
            return true;
    }
    return false;
}

KeyRead TerminalConsole::read_key()
{
    // Keys typed ahead are carried out first, each without a frame between:
    // those decoded already, then those the terminal holds.
    if (!m_decoder.key_pending())
        take_input(0);
    bool presented = false;
    Key key{};
    while (!next_key(key)) {
        if (m_ended)
            return KeyRead{true, {}};
        if (!presented) {
            present();
            presented = true;
        }
        const int64_t deadline = m_decoder.deadline();
        int timeout = -1;
        if (deadline >= 0) {
            const int64_t left = deadline - kernel::monotonic_ms();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        const int changes_before = m_screen_changes;
        take_input(timeout);
        if (m_screen_changes != changes_before)
            presented = false;
    }
    return KeyRead{false, key};
}

void TerminalConsole::display_string(const uint8_t* text)
{
    if (m_stdout_is_terminal) {
        ScreenConsole::display_string(text);
        return;
    }
    size_t length = 0;
    while (text[length] != '$')
        ++length;
    kernel::write_all(stdout_fd, text, length);
}

bool TerminalConsole::create_file(const char* name, FileHandle& handle)
{
    return HostFiles::create_file(name, handle);
}

bool TerminalConsole::open_file(const char* name, FileHandle& handle)
{
    return HostFiles::open_file(name, handle);
}

int32_t TerminalConsole::write_file(FileHandle handle, const uint8_t* bytes, uint16_t count)
{
    return HostFiles::write_file(handle, bytes, count);
}

bool TerminalConsole::close_file(FileHandle handle)
{
    // Whatever the print reached may have been this terminal, written on
    // past the frame: the whole frame is painted anew.
    m_presenter.forget();
    return HostFiles::close_file(handle);
}

FileTrouble TerminalConsole::file_trouble() const
{
    return HostFiles::file_trouble();
}

void TerminalConsole::finish()
{
    if (!m_started || m_finished)
        return;
    const int64_t give_up = kernel::monotonic_ms() + answer_wait_ms;
    while (!m_decoder.attributes_answered() && !m_ended) {
        const int64_t left = give_up - kernel::monotonic_ms();
        if (left <= 0)
            break;
        take_input(static_cast<int>(left));
    }
    // The last view is the screen as quitting left it, whether or not a
    // frame showed it yet.
    if (!m_small) {
        m_presenter.adopt(screen().cells());
        m_viewed = true;
    }
    m_finished = true;
    m_tty.restore();
}

} // namespace selfdoc

#include "console/linux/terminal_console.h"

#include "console/linux/environment.h"
#include "console/linux/host_files.h"
#include "console/linux/kernel.h"
#include "console/terminal/terminal_codes.h"

namespace selfdoc {
namespace {

// How long quitting waits for the answers to the startup queries, so that
// none arrives at the shell after us.
constexpr int64_t answer_wait_ms = 100;
constexpr int stdout_fd = 1;
// The most bytes one read takes from the terminal.
constexpr size_t read_capacity = 4096;

// The frame's bytes: one buffer for the whole run, zero at the start so
// that it takes no room in the program file.
uint8_t frame_storage[Presenter::frame_capacity];

bool is_terminal(int fd)
{
    termios mode{};
    return !kernel::failed(kernel::terminal_mode(fd, mode));
}

} // namespace

TerminalConsole::TerminalConsole() : m_frame(frame_storage, sizeof frame_storage) {}

TerminalConsole::~TerminalConsole()
{
    if (m_started && !m_finished) {
        OwnedBytes<Tty::way_out_capacity> way_out;
        append_way_out(way_out.buffer());
        send(way_out.buffer());
        m_tty.restore();
    }
}

bool TerminalConsole::start(const char*& reason)
{
    if (!m_tty.open(reason))
        return false;
    m_stdout_is_terminal = is_terminal(stdout_fd);
    m_presenter = Presenter(colour_mode_for(environment_value("COLORTERM")));
    // A print target that goes away mid-write gives an error, not a signal.
    kernel::set_signal_action(SIGPIPE, SIG_IGN, 0, 0);
    update_way_out();
    m_tty.enter_raw();
    m_started = true;
    send(startup_queries);
    check_size();
    return true;
}

void TerminalConsole::append_way_out(ByteBuffer& out) const
{
    restore_modes(out, m_kitty);
    abandon_screen(out, m_small);
}

void TerminalConsole::update_way_out()
{
    OwnedBytes<Tty::way_out_capacity> way_out;
    append_way_out(way_out.buffer());
    Tty::set_way_out(way_out.buffer().data(), way_out.buffer().size());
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
    if (m_kitty || !m_decoder.kitty_answered())
        return;
    m_kitty = true;
    update_way_out();
    send(kitty_push);
}

void TerminalConsole::take_input(int timeout_ms)
{
    uint8_t bytes[read_capacity];
    size_t room = m_decoder.room_for_bytes();
    room = room < read_capacity ? room : read_capacity;
    const TtyInput input = m_tty.read(bytes, room, timeout_ms);
    // The clock only matters to bytes that came or wait for the rest of a key.
    if (input.count > 0 || m_decoder.pending_bytes() > 0) {
        const int64_t now = kernel::monotonic_ms();
        m_decoder.feed(bytes, input.count, now);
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
    m_tty.take_again();
    if (m_kitty)
        send(kitty_push);
    m_presenter.forget();
    m_size = TerminalSize{};
    check_size();
    ++m_screen_changes;
}

void TerminalConsole::check_size()
{
    const TerminalSize size = m_tty.size();
    if (size == m_size)
        return;
    m_size = size;
    ++m_screen_changes;
    m_small = !fits_screen(size.columns, size.rows);
    update_way_out();
    // Terminals rewrap or clear on a resize: paint everything again.
    m_presenter.forget();
    if (m_small) {
        ByteBuffer& out = m_frame;
        out.clear();
        size_notice(out, size.columns, size.rows);
        send(out);
    }
}

void TerminalConsole::present()
{
    if (m_small)
        return;
    ByteBuffer& out = m_frame;
    out.clear();
    m_presenter.present(screen().cells(), screen().cursor(), out);
    send(out);
}

bool TerminalConsole::next_key(Key& key)
{
    while (m_decoder.key_pending()) {
        key = m_decoder.take_key();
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
    if (m_finished)
        return;
    const int64_t give_up = kernel::monotonic_ms() + answer_wait_ms;
    while (!m_decoder.attributes_answered() && !m_ended) {
        const int64_t left = give_up - kernel::monotonic_ms();
        if (left <= 0)
            break;
        take_input(static_cast<int>(left));
    }
    present();
    OwnedBytes<Tty::way_out_capacity> way_out;
    restore_modes(way_out.buffer(), m_kitty);
    if (m_small)
        abandon_screen(way_out.buffer(), true);
    else
        cursor_to_foot(way_out.buffer());
    send(way_out.buffer());
    m_finished = true;
    m_tty.restore();
}

} // namespace selfdoc

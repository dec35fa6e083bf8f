#include "console/terminal/terminal_console.h"

#include <cstdlib>
#include <string_view>

#include <unistd.h>

#include "console/terminal/host_files.h"
#include "console/terminal/terminal_codes.h"

namespace selfdoc {
namespace {

// How long quitting waits for the answers to the startup queries, so that
// none arrives at the shell after us.
constexpr std::int64_t answer_wait_ms = 100;

// Terminals known to fill erased and scrolled-in cells with the background
// in force, named by the start of TERM.
bool fills_with_background(const char* term)
{
    if (term == nullptr)
        return false;
    const std::string_view name(term);
    for (const std::string_view family : {"xterm", "tmux", "linux", "rxvt", "alacritty", "foot", "vte",
                                          "gnome", "konsole", "wezterm", "contour"}) {
        if (name.substr(0, family.size()) == family)
            return true;
    }
    return false;
}

} // namespace

TerminalConsole::TerminalConsole() = default;

TerminalConsole::~TerminalConsole()
{
    if (m_started && !m_finished) {
        send(restore_modes(m_kitty) + abandon_screen(m_small));
        m_tty.restore();
    }
}

bool TerminalConsole::start(std::string& error)
{
    if (!m_tty.open(error))
        return false;
    m_stdout_is_terminal = ::isatty(STDOUT_FILENO) != 0;
    m_presenter = Presenter(colour_mode_for(std::getenv("COLORTERM")));
    m_fills_with_background = fills_with_background(std::getenv("TERM"));
    update_way_out();
    m_tty.enter_raw();
    m_started = true;
    send(startup_queries);
    check_size();
    return true;
}

void TerminalConsole::update_way_out()
{
    Tty::set_way_out(restore_modes(m_kitty) + abandon_screen(m_small));
}

void TerminalConsole::send(std::string_view bytes)
{
    if (!m_ended && !m_tty.write_all(bytes))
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
    const TtyInput input = m_tty.read(timeout_ms);
    const std::int64_t now = monotonic_ms();
    m_decoder.feed(input.bytes, now);
    m_decoder.poll(now);
    answer_replies();
    if (input.ended)
        m_ended = true;
    if (input.resized)
        check_size();
}

void TerminalConsole::check_size()
{
    const TerminalSize size = m_tty.size();
    if (size == m_size)
        return;
    m_size = size;
    m_small = !fits_screen(size.columns, size.rows);
    m_presenter.set_coloured_scroll_fill(m_fills_with_background && size.columns == screen_columns);
    update_way_out();
    // Terminals rewrap or clear on a resize: paint everything again.
    m_presenter.forget();
    if (m_small)
        send(size_notice(size.columns, size.rows));
}

void TerminalConsole::present()
{
    if (!m_small)
        send(m_presenter.present(screen().cells(), screen().cursor()));
}

KeyRead TerminalConsole::read_key()
{
    // Keys typed ahead are carried out first, each without a frame between.
    take_input(0);
    bool presented = false;
    while (!m_decoder.key_pending() && !m_ended) {
        if (!presented) {
            present();
            presented = true;
        }
        const std::optional<std::int64_t> deadline = m_decoder.deadline();
        int timeout = -1;
        if (deadline) {
            const std::int64_t left = *deadline - monotonic_ms();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        const bool small_before = m_small;
        const TerminalSize size_before = m_size;
        take_input(timeout);
        if (m_size != size_before || m_small != small_before)
            presented = false;
    }
    if (m_decoder.key_pending())
        return KeyRead{false, m_decoder.take_key()};
    return KeyRead{true, {}};
}

void TerminalConsole::display_string(const std::uint8_t* text)
{
    if (m_stdout_is_terminal) {
        MemoryPc::display_string(text);
        return;
    }
    std::size_t length = 0;
    while (text[length] != '$')
        ++length;
    std::size_t done = 0;
    while (done < length) {
        const ssize_t written = ::write(STDOUT_FILENO, text + done, length - done);
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

bool TerminalConsole::create_file(const char* name, FileHandle& handle)
{
    return HostFiles::create_file(name, handle);
}

bool TerminalConsole::open_file(const char* name, FileHandle& handle)
{
    return HostFiles::open_file(name, handle);
}

std::int32_t TerminalConsole::write_file(FileHandle handle, const std::uint8_t* bytes, std::uint16_t count)
{
    return HostFiles::write_file(handle, bytes, count);
}

void TerminalConsole::close_file(FileHandle handle)
{
    HostFiles::close_file(handle);
}

void TerminalConsole::finish()
{
    if (m_finished)
        return;
    const std::int64_t give_up = monotonic_ms() + answer_wait_ms;
    while (!m_decoder.attributes_answered() && !m_ended) {
        const std::int64_t left = give_up - monotonic_ms();
        if (left <= 0)
            break;
        take_input(static_cast<int>(left));
    }
    present();
    send(restore_modes(m_kitty) + (m_small ? abandon_screen(true) : std::string()));
    m_finished = true;
    m_tty.restore();
}

} // namespace selfdoc

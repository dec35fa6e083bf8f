#include "console/linux/tty.h"

#include "console/linux/kernel.h"

namespace selfdoc {
namespace {

constexpr int ending_signals[] = {
    SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
};
constexpr int ending_signal_count = sizeof ending_signals / sizeof ending_signals[0];
constexpr unsigned long reset_on_entry = SA_RESETHAND;
constexpr unsigned long not_deferred = SA_NODEFER;
constexpr unsigned long restart_calls = SA_RESTART;

// What the signal handlers need, kept where they can reach it without
// allocating or locking. Zero at the start.
struct Restorer {
    volatile int active;
    int fd;
    termios saved;
    uint8_t way_out[Tty::way_out_capacity];
    volatile size_t way_out_length;
    bool wake_open;
    int wake[2]; // the self-pipe the handlers write to
    volatile int resized;
    volatile int resumed;
    struct sigaction previous[ending_signal_count];
    struct sigaction previous_winch;
    struct sigaction previous_stop;
    struct sigaction previous_continue;
};

Restorer restorer;

void wake_up()
{
    const uint8_t byte = 0;
    kernel::write(restorer.wake[1], &byte, 1);
}

// Async-signal-safe: the way-out bytes and the saved mode.
void give_back_terminal()
{
    if (restorer.active == 0)
        return;
    restorer.active = 0;
    kernel::write_all(restorer.fd, restorer.way_out, restorer.way_out_length);
    kernel::set_terminal_mode(restorer.fd, restorer.saved);
}

void on_ending_signal(int signal)
{
    give_back_terminal();
    // The handler was reset to the default on entry; the signal now ends
    // the program as it would have without us.
    kernel::kill(static_cast<int>(kernel::getpid()), signal);
}

// Ctrl+Z from a job-control shell, or kill -TSTP: the terminal goes back
// as it was, then the program stops; it is taken again on SIGCONT.
void on_stop(int /*signal*/)
{
    give_back_terminal();
    kernel::kill(static_cast<int>(kernel::getpid()), SIGSTOP);
}

void on_continue(int /*signal*/)
{
    restorer.resumed = 1;
    wake_up();
}

void on_resize(int /*signal*/)
{
    restorer.resized = 1;
    wake_up();
}

termios raw_mode(termios mode)
{
    mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    mode.c_cflag |= CS8;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

// A signal the program was started ignoring stays ignored.
void take_signal(int signal, kernel::SignalHandler handler, unsigned long flags, struct sigaction& previous)
{
    kernel::set_signal_action(signal, handler, flags, 0, &previous);
    if (previous.sa_handler == SIG_IGN)
        kernel::restore_signal_action(signal, previous);
}

void install_handlers()
{
    for (int index = 0; index < ending_signal_count; ++index)
        take_signal(ending_signals[index], on_ending_signal, reset_on_entry | not_deferred,
                    restorer.previous[index]);
    take_signal(SIGTSTP, on_stop, restart_calls, restorer.previous_stop);
    kernel::set_signal_action(SIGCONT, on_continue, restart_calls, 0, &restorer.previous_continue);
    kernel::set_signal_action(SIGWINCH, on_resize, restart_calls, 0, &restorer.previous_winch);
}

void remove_handlers()
{
    for (int index = 0; index < ending_signal_count; ++index)
        kernel::restore_signal_action(ending_signals[index], restorer.previous[index]);
    kernel::restore_signal_action(SIGTSTP, restorer.previous_stop);
    kernel::restore_signal_action(SIGCONT, restorer.previous_continue);
    kernel::restore_signal_action(SIGWINCH, restorer.previous_winch);
}

void drain_wake_pipe()
{
    uint8_t sink[64];
    while (kernel::read(restorer.wake[0], sink, sizeof sink) > 0) {
    }
}

} // namespace

Tty::~Tty()
{
    restore();
}

bool Tty::open(const char*& reason)
{
    const long fd = kernel::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (kernel::failed(fd)) {
        reason = fd == kernel::no_device || fd == kernel::no_such_file
                     ? "no terminal: this program has no controlling terminal"
                     : "no terminal: /dev/tty cannot be opened";
        return false;
    }
    termios mode{};
    if (kernel::failed(kernel::terminal_mode(static_cast<int>(fd), mode))) {
        reason = "no terminal: /dev/tty is not a terminal";
        kernel::close(static_cast<int>(fd));
        return false;
    }
    m_fd = static_cast<int>(fd);
    restorer.fd = m_fd;
    restorer.saved = mode;
    return true;
}

void Tty::set_way_out(const uint8_t* bytes, size_t length)
{
    // The handlers see either no bytes or all of them.
    restorer.way_out_length = 0;
    if (length > way_out_capacity)
        length = way_out_capacity;
    for (size_t index = 0; index < length; ++index)
        restorer.way_out[index] = bytes[index];
    restorer.way_out_length = length;
}

void Tty::enter_raw()
{
    if (m_fd < 0 || m_raw)
        return;
    if (!restorer.wake_open) {
        restorer.wake_open = true;
        if (kernel::failed(kernel::pipe(restorer.wake, O_NONBLOCK | O_CLOEXEC))) {
            restorer.wake[0] = -1;
            restorer.wake[1] = -1;
        }
    }
    install_handlers();
    restorer.active = 1;
    kernel::set_terminal_mode(m_fd, raw_mode(restorer.saved));
    m_raw = true;
}

void Tty::take_again()
{
    if (!m_raw)
        return;
    // The shell may have changed the mode meanwhile: it is what goes back.
    termios mode{};
    if (!kernel::failed(kernel::terminal_mode(m_fd, mode)))
        restorer.saved = mode;
    kernel::set_terminal_mode(m_fd, raw_mode(restorer.saved));
    restorer.active = 1;
}

void Tty::restore()
{
    if (m_fd < 0)
        return;
    if (m_raw) {
        restorer.active = 0;
        kernel::set_terminal_mode(m_fd, restorer.saved);
        remove_handlers();
        m_raw = false;
    }
    kernel::close(m_fd);
    m_fd = -1;
    restorer.fd = -1;
}

TtyInput Tty::read(uint8_t* buffer, size_t capacity, int timeout_ms)
{
    TtyInput input;
    pollfd watched[2] = {{m_fd, POLLIN, 0}, {restorer.wake[0], POLLIN, 0}};
    const unsigned count = restorer.wake[0] >= 0 ? 2 : 1;
    const long ready = kernel::poll(watched, count, timeout_ms);
    if (kernel::failed(ready) && ready != kernel::interrupted)
        input.ended = true;
    if (restorer.resized != 0 || restorer.resumed != 0) {
        input.resized = restorer.resized != 0;
        input.resumed = restorer.resumed != 0;
        restorer.resized = 0;
        restorer.resumed = 0;
        drain_wake_pipe();
    }
    if (ready <= 0 || capacity == 0)
        return input;
    if ((watched[0].revents & POLLIN) != 0) {
        const long got = kernel::read(m_fd, buffer, capacity);
        if (got > 0)
            input.count = static_cast<size_t>(got);
        else if (got == 0 || (got != kernel::interrupted && got != kernel::try_again))
            input.ended = true;
    } else if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        input.ended = true;
    }
    return input;
}

bool Tty::write_all(const uint8_t* bytes, size_t length)
{
    return kernel::write_all(m_fd, bytes, length);
}

TerminalSize Tty::size() const
{
    winsize window{};
    if (kernel::failed(kernel::window_size(m_fd, window)) || window.ws_col == 0 || window.ws_row == 0)
        return TerminalSize{80, 25};
    return TerminalSize{window.ws_col, window.ws_row};
}

} // namespace selfdoc

#include "console/linux/tty.h"

#include "console/linux/kernel.h"

namespace selfdoc {
namespace {

constexpr unsigned long reset_on_entry = SA_RESETHAND;
constexpr unsigned long not_deferred = SA_NODEFER;
constexpr unsigned long restart_calls = SA_RESTART;
constexpr unsigned long on_own_stack = SA_ONSTACK;
constexpr uint64_t every_signal = ~uint64_t{0};

// The stack the handlers run on, so that a crash from stack exhaustion
// still gives the terminal back. Large enough for the biggest signal frame
// a machine's registers make, and for drawing the last view.
constexpr size_t handler_stack_size = size_t{64} * 1024;
alignas(16) uint8_t handler_stack[handler_stack_size];

uint64_t bit_of(int signal)
{
    return uint64_t{1} << static_cast<unsigned>(signal - 1);
}

// Whether a signal's default action ends the program (the real-time
// signals too); SIGKILL cannot be caught.
bool ends_by_default(int signal)
{
    switch (signal) {
    case SIGKILL:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCHLD:
    case SIGCONT:
    case SIGURG:
    case SIGWINCH:
        return false;
    default:
        return signal >= 1 && signal <= kernel::signal_count;
    }
}

// What the signal handlers need, kept where they can reach it without
// allocating or locking. Zero at the start.
struct Restorer {
    volatile int active; // the terminal is raw and ours: a way out gives it back
    int fd;
    termios saved;
    Tty::WayOut way_out;
    void* way_out_context;
    bool wake_open;
    int wake[2]; // the self-pipe the handlers write to
    volatile int resized;
    volatile int resumed;
    struct sigaction previous[kernel::signal_count + 1]; // by signal number
};

Restorer restorer;

void wake_up()
{
    const uint8_t byte = 0;
    kernel::write(restorer.wake[1], &byte, 1);
}

// Async-signal-safe: the way-out bytes and the saved mode.
void give_back_terminal(bool ending)
{
    if (restorer.active == 0)
        return;
    restorer.active = 0;
    if (restorer.way_out != nullptr)
        restorer.way_out(restorer.way_out_context, ending);
    kernel::set_terminal_mode(restorer.fd, restorer.saved);
}

void on_ending_signal(int signal)
{
    give_back_terminal(true);
    // The handler was reset to the default on entry and the signal is not
    // held back: it now ends the program as it would have without us, so
    // that the shell reports it.
    kernel::kill(static_cast<int>(kernel::getpid()), signal);
}

// Ctrl+Z from a job-control shell, or kill -TSTP: the terminal goes back
// as it was, then the program stops; it is taken again on SIGCONT.
void on_stop(int /*signal*/)
{
    give_back_terminal(false);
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

// A signal the program was started ignoring stays ignored. Every other
// signal waits while a way-out handler runs, so that it is not cut short.
void take_signal(int signal, kernel::SignalHandler handler, unsigned long flags)
{
    struct sigaction& previous = restorer.previous[signal];
    kernel::set_signal_action(signal, handler, flags, every_signal & ~bit_of(signal), &previous);
    if (previous.sa_handler == SIG_IGN)
        kernel::restore_signal_action(signal, previous);
}

void install_handlers()
{
    kernel::set_alternate_stack(handler_stack, sizeof handler_stack);
    for (int signal = 1; signal <= kernel::signal_count; ++signal) {
        if (ends_by_default(signal))
            take_signal(signal, on_ending_signal, reset_on_entry | not_deferred | on_own_stack);
    }
    take_signal(SIGTSTP, on_stop, restart_calls | on_own_stack);
    kernel::set_signal_action(SIGCONT, on_continue, restart_calls, 0, &restorer.previous[SIGCONT]);
    kernel::set_signal_action(SIGWINCH, on_resize, restart_calls, 0, &restorer.previous[SIGWINCH]);
}

void remove_handlers()
{
    for (int signal = 1; signal <= kernel::signal_count; ++signal) {
        if (ends_by_default(signal) || signal == SIGTSTP || signal == SIGCONT || signal == SIGWINCH)
            kernel::restore_signal_action(signal, restorer.previous[signal]);
    }
}

void drain_wake_pipe()
{
    uint8_t sink[64];
    while (kernel::read(restorer.wake[0], sink, sizeof sink) > 0) {
    }
}

// A control character of the mode, 0 where it is disabled or the mode
// raises no signals.
uint8_t signal_character(int index)
{
    if ((restorer.saved.c_lflag & ISIG) == 0)
        return 0;
    return restorer.saved.c_cc[index];
}

} // namespace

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

void Tty::set_way_out(WayOut way_out, void* context)
{
    restorer.way_out = nullptr;
    restorer.way_out_context = context;
    restorer.way_out = way_out;
}

uint8_t Tty::interrupt_character()
{
    return signal_character(VINTR);
}

uint8_t Tty::suspend_character()
{
    return signal_character(VSUSP);
}

void Tty::raise(int signal)
{
    kernel::kill(static_cast<int>(kernel::getpid()), signal);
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

bool Tty::take_again()
{
    if (!m_raw)
        return false;
    // A stop while the terminal is taken again would find it half taken.
    uint64_t held = 0;
    kernel::block_signals(SIG_BLOCK, bit_of(SIGTSTP), &held);
    const bool given_back = restorer.active == 0;
    if (given_back) {
        // The shell may have changed the mode meanwhile: it is what goes back.
        termios mode{};
        if (!kernel::failed(kernel::terminal_mode(m_fd, mode)))
            restorer.saved = mode;
        kernel::set_terminal_mode(m_fd, raw_mode(restorer.saved));
        restorer.active = 1;
    }
    kernel::block_signals(SIG_SETMASK, held, nullptr);
    return given_back;
}

void Tty::restore()
{
    if (m_fd < 0)
        return;
    if (m_raw) {
        // As a signal would: the way out, then the mode; no signal cuts
        // into it, and none comes to the handlers once they are gone.
        uint64_t held = 0;
        kernel::block_signals(SIG_BLOCK, every_signal, &held);
        give_back_terminal(true);
        remove_handlers();
        kernel::block_signals(SIG_SETMASK, held, nullptr);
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

bool Tty::write_all(const uint8_t* bytes, size_t length) const
{
    // A stop waits until the bytes are out: what was cut short would go to
    // the shell's screen once continued.
    uint64_t held = 0;
    kernel::block_signals(SIG_BLOCK, bit_of(SIGTSTP), &held);
    const bool written = kernel::write_all(m_fd, bytes, length);
    kernel::block_signals(SIG_SETMASK, held, nullptr);
    return written;
}

TerminalSize Tty::size() const
{
    winsize window{};
    if (kernel::failed(kernel::window_size(m_fd, window)) || window.ws_col == 0 || window.ws_row == 0)
        return TerminalSize{80, 25};
    return TerminalSize{window.ws_col, window.ws_row};
}

} // namespace selfdoc

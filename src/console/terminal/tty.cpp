#include "console/terminal/tty.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace selfdoc {
namespace {

constexpr std::array<int, 9> ending_signals{
    SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
};

// What the signal handlers need, kept where they can reach it without
// allocating or locking.
struct Restorer {
    volatile std::sig_atomic_t active = 0;
    int fd = -1;
    termios saved{};
    std::array<char, 128> way_out{};
    volatile std::sig_atomic_t way_out_length = 0;
    std::array<int, 2> wake{-1, -1}; // the self-pipe SIGWINCH writes to
    volatile std::sig_atomic_t resized = 0;
    std::array<struct sigaction, ending_signals.size()> previous{};
    struct sigaction previous_winch {};
    bool exit_hook = false;
};

Restorer restorer;

// Async-signal-safe: the way-out bytes and the saved mode.
void give_back_terminal()
{
    if (restorer.active == 0)
        return;
    restorer.active = 0;
    const auto length = static_cast<std::size_t>(restorer.way_out_length);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t written = ::write(restorer.fd, restorer.way_out.data() + done, length - done);
        if (written <= 0 && errno != EINTR)
            break;
        if (written > 0)
            done += static_cast<std::size_t>(written);
    }
    ::tcsetattr(restorer.fd, TCSADRAIN, &restorer.saved);
}

void on_ending_signal(int signal_number)
{
    give_back_terminal();
    // The handler was reset to the default on entry; the signal now ends
    // the program as it would have without us.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void on_resize(int /*signal_number*/)
{
    const int saved_errno = errno;
    restorer.resized = 1;
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(restorer.wake[1], &byte, 1);
    errno = saved_errno;
}

void on_exit()
{
    give_back_terminal();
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

void install_handlers()
{
    struct sigaction ending {};
    ending.sa_handler = on_ending_signal;
    sigemptyset(&ending.sa_mask);
    ending.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    for (std::size_t index = 0; index < ending_signals.size(); ++index) {
        struct sigaction& previous = restorer.previous.at(index);
        sigaction(ending_signals.at(index), nullptr, &previous);
        // A signal the program was started ignoring stays ignored.
        if (previous.sa_handler != SIG_IGN)
            sigaction(ending_signals.at(index), &ending, nullptr);
    }

    struct sigaction resize {};
    resize.sa_handler = on_resize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &resize, &restorer.previous_winch);
}

void remove_handlers()
{
    for (std::size_t index = 0; index < ending_signals.size(); ++index)
        sigaction(ending_signals.at(index), &restorer.previous.at(index), nullptr);
    sigaction(SIGWINCH, &restorer.previous_winch, nullptr);
}

void drain_wake_pipe()
{
    std::array<char, 64> sink{};
    while (::read(restorer.wake[0], sink.data(), sink.size()) > 0) {
    }
}

} // namespace

Tty::~Tty()
{
    restore();
}

bool Tty::open(std::string& error)
{
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("no terminal: cannot open /dev/tty: ") + std::strerror(errno);
        return false;
    }
    termios mode{};
    if (::isatty(fd) == 0 || ::tcgetattr(fd, &mode) != 0) {
        error = "no terminal: /dev/tty is not a terminal";
        ::close(fd);
        return false;
    }
    m_fd = fd;
    restorer.fd = fd;
    restorer.saved = mode;
    return true;
}

void Tty::set_way_out(std::string_view bytes)
{
    // The handlers see either no bytes or all of them.
    restorer.way_out_length = 0;
    const std::size_t length =
        bytes.size() < restorer.way_out.size() ? bytes.size() : restorer.way_out.size();
    std::memcpy(restorer.way_out.data(), bytes.data(), length);
    restorer.way_out_length = static_cast<std::sig_atomic_t>(length);
}

void Tty::enter_raw()
{
    if (m_fd < 0 || m_raw)
        return;
    if (restorer.wake[0] < 0 && ::pipe2(restorer.wake.data(), O_NONBLOCK | O_CLOEXEC) != 0)
        restorer.wake = {-1, -1};
    if (!restorer.exit_hook) {
        restorer.exit_hook = std::atexit(on_exit) == 0;
    }
    install_handlers();
    restorer.active = 1;
    const termios raw = raw_mode(restorer.saved);
    ::tcsetattr(m_fd, TCSADRAIN, &raw);
    m_raw = true;
}

void Tty::restore()
{
    if (m_fd < 0)
        return;
    if (m_raw) {
        restorer.active = 0;
        ::tcsetattr(m_fd, TCSADRAIN, &restorer.saved);
        remove_handlers();
        m_raw = false;
    }
    ::close(m_fd);
    m_fd = -1;
    restorer.fd = -1;
}

TtyInput Tty::read(int timeout_ms)
{
    TtyInput input;
    std::array<pollfd, 2> watched{{{m_fd, POLLIN, 0}, {restorer.wake[0], POLLIN, 0}}};
    const nfds_t count = restorer.wake[0] >= 0 ? 2 : 1;
    const int ready = ::poll(watched.data(), count, timeout_ms);
    if (ready < 0 && errno != EINTR)
        input.ended = true;
    if (restorer.resized != 0) {
        restorer.resized = 0;
        drain_wake_pipe();
        input.resized = true;
    }
    if (ready <= 0)
        return input;
    if ((watched[0].revents & POLLIN) != 0) {
        std::array<char, 4096> buffer{};
        const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
        if (got > 0)
            input.bytes.assign(buffer.data(), static_cast<std::size_t>(got));
        else if (got == 0 || (errno != EINTR && errno != EAGAIN))
            input.ended = true;
    } else if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        input.ended = true;
    }
    return input;
}

bool Tty::write_all(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

TerminalSize Tty::size() const
{
    winsize window{};
    if (::ioctl(m_fd, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0)
        return TerminalSize{80, 25};
    return TerminalSize{window.ws_col, window.ws_row};
}

std::int64_t monotonic_ms()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace selfdoc

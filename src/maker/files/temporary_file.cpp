#include "maker/files/temporary_file.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace selfdoc {

namespace {

// The signals whose default action ends the process, those it cannot
// catch aside: the terminal's and the shell's, the limits (file size, CPU
// time), the timers, a closed pipe, the user's and the real-time signals,
// and the faults.
constexpr int ending_signals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS,
};

// The set of them, the real-time signals with them.
sigset_t signals_that_end()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : ending_signals)
        sigaddset(&set, signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
        sigaddset(&set, signal);
    return set;
}

// The one temporary file a signal handler removes: kept where the handler
// can read it without allocating.
char pending_name[PATH_MAX + 1];
volatile std::sig_atomic_t pending = 0;
std::array<struct sigaction, NSIG> previous_actions{};
std::array<bool, NSIG> handled{};

// Removes the file, then lets the signal do what it would have done: the
// default action, or a handler that was there before (a sanitizer's).
extern "C" void remove_pending_and_stop(int signal)
{
    if (pending != 0)
        ::unlink(pending_name);
    pending = 0;
    ::sigaction(signal, &previous_actions[static_cast<std::size_t>(signal)], nullptr);
    ::raise(signal);
}

// Signals that are ignored stay ignored: a program started in the
// background, or under nohup, is not to be ended by them.
void arm(const std::string& name)
{
    if (name.size() > PATH_MAX)
        return;
    std::memcpy(pending_name, name.c_str(), name.size() + 1);
    pending = 1;
    struct sigaction action {};
    action.sa_handler = remove_pending_and_stop;
    action.sa_mask = signals_that_end();
    const sigset_t ending = signals_that_end();
    for (int signal = 1; signal < NSIG; ++signal) {
        const auto i = static_cast<std::size_t>(signal);
        handled[i] = sigismember(&ending, signal) == 1 &&
                     ::sigaction(signal, nullptr, &previous_actions[i]) == 0 &&
                     previous_actions[i].sa_handler != SIG_IGN && ::sigaction(signal, &action, nullptr) == 0;
    }
}

void disarm()
{
    pending = 0;
    for (int signal = 1; signal < NSIG; ++signal) {
        const auto i = static_cast<std::size_t>(signal);
        if (handled[i])
            ::sigaction(signal, &previous_actions[i], nullptr);
        handled[i] = false;
    }
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

Result<TemporaryFile> TemporaryFile::beside(const std::string& path)
{
    const std::string pattern = folder_of(path) + "/.mkselfdoc-XXXXXX";
    std::vector<char> made(pattern.begin(), pattern.end());
    made.push_back('\0');
    // The handlers must know the name before the file exists.
    const sigset_t ending = signals_that_end();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    const int created = ::mkstemp(made.data());
    const int error = errno;
    if (created >= 0)
        arm(made.data());
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    if (created < 0)
        return Error::because(std::string("cannot create a file beside it: ") + std::strerror(error));
    return TemporaryFile(created, made.data());
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : m_fd(other.m_fd), m_name(std::move(other.m_name))
{
    other.m_fd = -1;
    other.m_name.clear();
}

TemporaryFile::~TemporaryFile()
{
    discard();
}

void TemporaryFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_name.empty()) {
        ::unlink(m_name.c_str());
        disarm();
    }
    m_name.clear();
}

Result<Done> TemporaryFile::put_in_place(const std::string& path)
{
    const int descriptor = m_fd;
    m_fd = -1;
    if (::close(descriptor) != 0) {
        const int error = errno;
        discard();
        return Error::because(std::string("cannot write: ") + std::strerror(error));
    }
    if (::rename(m_name.c_str(), path.c_str()) != 0) {
        const int error = errno;
        discard();
        return Error::because(std::string("cannot put it in place: ") + std::strerror(error));
    }
    m_name.clear();
    disarm();
    return Done{};
}

} // namespace selfdoc

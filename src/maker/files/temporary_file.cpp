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

constexpr std::array<int, 3> stopping_signals{SIGINT, SIGTERM, SIGHUP};

// The one temporary file a signal handler removes: kept where the handler
// can read it without allocating.
char pending_name[PATH_MAX + 1];
volatile std::sig_atomic_t pending = 0;
std::array<struct sigaction, stopping_signals.size()> previous_actions{};

extern "C" void remove_pending_and_stop(int signal)
{
    if (pending != 0)
        ::unlink(pending_name);
    ::signal(signal, SIG_DFL);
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
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < stopping_signals.size(); ++i) {
        ::sigaction(stopping_signals[i], nullptr, &previous_actions[i]);
        if (previous_actions[i].sa_handler != SIG_IGN)
            ::sigaction(stopping_signals[i], &action, nullptr);
    }
}

void disarm()
{
    if (pending == 0)
        return;
    for (std::size_t i = 0; i < stopping_signals.size(); ++i)
        ::sigaction(stopping_signals[i], &previous_actions[i], nullptr);
    pending = 0;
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
    sigset_t stopping;
    sigset_t before;
    sigemptyset(&stopping);
    for (const int signal : stopping_signals)
        sigaddset(&stopping, signal);
    ::sigprocmask(SIG_BLOCK, &stopping, &before);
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

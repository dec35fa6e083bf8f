#include "console/terminal/print_spooler.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace selfdoc {

namespace {

constexpr char spooler_command[] = "lp";
constexpr int exit_wait_ms = 5000;
constexpr int stop_wait_ms = 1000;
constexpr int poll_step_ms = 10;
constexpr int exec_failed = 127;
constexpr int descriptor_limit = 65536;

using CommandPath = std::array<char, 4096>;

// The first executable lp in the folders of PATH.
bool find_on_path(CommandPath& path)
{
    const char* folders = std::getenv("PATH");
    if (folders == nullptr)
        return false;
    for (const char* folder = folders;; ++folder) {
        const char* end = std::strchr(folder, ':');
        const std::size_t length =
            end != nullptr ? static_cast<std::size_t>(end - folder) : std::strlen(folder);
        const char* prefix = length == 0 ? "." : folder;
        const std::size_t prefix_length = length == 0 ? 1 : length;
        if (prefix_length + 1 + sizeof(spooler_command) <= path.size()) {
            std::memcpy(path.data(), prefix, prefix_length);
            path[prefix_length] = '/';
            std::memcpy(path.data() + prefix_length + 1, spooler_command, sizeof(spooler_command));
            struct stat info {};
            if (::stat(path.data(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.data(), X_OK) == 0)
                return true;
        }
        if (end == nullptr)
            return false;
        folder = end;
    }
}

// In the child, before exec: only async-signal-safe calls. The viewer's
// signal handlers would reach for the terminal, so all go back to default.
[[noreturn]] void run_spooler(const char* path, int input, int discard, int open_limit, const sigset_t& mask)
{
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        ::signal(signal_number, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    ::setsid();
    if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(discard, STDOUT_FILENO) < 0 ||
        ::dup2(discard, STDERR_FILENO) < 0)
        ::_exit(exec_failed);
    // dup2 onto the same number keeps close-on-exec.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        ::fcntl(fd, F_SETFD, 0);
    for (int fd = STDERR_FILENO + 1; fd < open_limit; ++fd)
        ::close(fd);
    char* const arguments[] = {const_cast<char*>(spooler_command), nullptr};
    ::execve(path, arguments, environ);
    ::_exit(exec_failed);
}

int open_descriptor_limit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur > static_cast<rlim_t>(descriptor_limit))
        return descriptor_limit;
    return static_cast<int>(limit.rlim_cur);
}

void pause_briefly()
{
    const timespec step{0, poll_step_ms * 1000L * 1000L};
    ::nanosleep(&step, nullptr);
}

// Reaps pid within wait_ms; false when it is still running.
bool reaped_within(pid_t pid, int wait_ms)
{
    for (int waited = 0;; waited += poll_step_ms) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR))
            return true;
        if (waited >= wait_ms)
            return false;
        pause_briefly();
    }
}

} // namespace

bool start_spooler_job(SpoolerJob& job)
{
    CommandPath path{};
    if (!find_on_path(path))
        return false;
    std::array<int, 2> pipe_ends{-1, -1};
    if (::pipe2(pipe_ends.data(), O_CLOEXEC) != 0)
        return false;
    const int discard = ::open("/dev/null", O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (discard < 0) {
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        return false;
    }
    const int open_limit = open_descriptor_limit();
    sigset_t all{};
    sigset_t previous{};
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = ::fork();
    if (pid == 0)
        run_spooler(path.data(), pipe_ends[0], discard, open_limit, previous);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ::close(pipe_ends[0]);
    ::close(discard);
    if (pid < 0) {
        ::close(pipe_ends[1]);
        return false;
    }
    ::fcntl(pipe_ends[1], F_SETFL, ::fcntl(pipe_ends[1], F_GETFL) | O_NONBLOCK);
    job.fd = pipe_ends[1];
    job.pid = pid;
    return true;
}

void finish_spooler_job(SpoolerJob& job)
{
    if (job.fd >= 0)
        ::close(job.fd);
    if (job.pid > 0 && !reaped_within(job.pid, exit_wait_ms)) {
        ::kill(-job.pid, SIGTERM);
        if (!reaped_within(job.pid, stop_wait_ms)) {
            ::kill(-job.pid, SIGKILL);
            while (::waitpid(job.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    job = SpoolerJob{};
}

} // namespace selfdoc

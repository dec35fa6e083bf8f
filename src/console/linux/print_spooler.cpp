#include "console/linux/print_spooler.h"

#include "console/linux/environment.h"
#include "console/linux/kernel.h"

namespace selfdoc {

namespace {

constexpr char spooler_command[] = "lp";
constexpr int exit_wait_ms = 5000;
constexpr int stop_wait_ms = 1000;
constexpr int poll_step_ms = 10;
constexpr int exec_failed = 127;
constexpr long descriptor_limit = 65536;
constexpr int path_room = 4096;
constexpr int stdin_fd = 0;
constexpr int stdout_fd = 1;
constexpr int stderr_fd = 2;

// The first executable lp in the folders of PATH.
bool find_on_path(char (&path)[path_room])
{
    const char* folders = environment_value("PATH");
    if (folders == nullptr)
        return false;
    for (const char* folder = folders;;) {
        const char* end = folder;
        while (*end != '\0' && *end != ':')
            ++end;
        // An empty entry is the current folder.
        const char* prefix = end == folder ? "." : folder;
        const long length = end == folder ? 1 : end - folder;
        if (length + 1 + static_cast<long>(sizeof spooler_command) <= path_room) {
            long at = 0;
            for (long index = 0; index < length; ++index)
                path[at++] = prefix[index];
            path[at++] = '/';
            for (const char c : spooler_command)
                path[at++] = c;
            struct statx info {};
            if (!kernel::failed(kernel::stat_path(path, info)) &&
                kernel::file_kind(info) == kernel::regular_file &&
                !kernel::failed(kernel::access_executable(path)))
                return true;
        }
        if (*end == '\0')
            return false;
        folder = end + 1;
    }
}

// In the child, before exec: system calls only. The viewer's signal
// handlers would reach for the terminal, so all go back to the default.
[[noreturn]] void run_spooler(const char* path, int input, int discard, uint64_t mask)
{
    for (int signal = 1; signal <= kernel::signal_count; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP)
            kernel::set_signal_action(signal, SIG_DFL, 0, 0);
    }
    kernel::block_signals(SIG_SETMASK, mask, nullptr);
    kernel::new_session();
    if (kernel::failed(kernel::dup_to(input, stdin_fd)) ||
        kernel::failed(kernel::dup_to(discard, stdout_fd)) ||
        kernel::failed(kernel::dup_to(discard, stderr_fd)))
        kernel::exit(exec_failed);
    long limit = kernel::file_limit();
    if (kernel::failed(limit) || limit > descriptor_limit)
        limit = descriptor_limit;
    for (int fd = stderr_fd + 1; fd < limit; ++fd)
        kernel::close(fd);
    char command[] = "lp";
    char* const arguments[] = {command, nullptr};
    kernel::execve(path, arguments, environment());
    kernel::exit(exec_failed);
}

// Reaps pid within wait_ms; false when it is still running.
bool reaped_within(int pid, int wait_ms)
{
    for (int waited = 0;; waited += poll_step_ms) {
        int status = 0;
        const long done = kernel::wait_child(pid, &status, WNOHANG);
        if (done == pid || done == kernel::no_child || (kernel::failed(done) && done != kernel::interrupted))
            return true;
        if (waited >= wait_ms)
            return false;
        kernel::sleep_ms(poll_step_ms);
    }
}

} // namespace

bool start_spooler_job(SpoolerJob& job)
{
    char path[path_room] = {};
    if (!find_on_path(path))
        return false;
    int pipe_ends[2] = {-1, -1};
    if (kernel::failed(kernel::pipe(pipe_ends, O_CLOEXEC)))
        return false;
    const long discard = kernel::open("/dev/null", O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (kernel::failed(discard)) {
        kernel::close(pipe_ends[0]);
        kernel::close(pipe_ends[1]);
        return false;
    }
    uint64_t previous = 0;
    kernel::block_signals(SIG_SETMASK, ~uint64_t{0}, &previous);
    const long pid = kernel::fork();
    if (pid == 0)
        run_spooler(path, pipe_ends[0], static_cast<int>(discard), previous);
    kernel::block_signals(SIG_SETMASK, previous, nullptr);
    kernel::close(pipe_ends[0]);
    kernel::close(static_cast<int>(discard));
    if (kernel::failed(pid)) {
        kernel::close(pipe_ends[1]);
        return false;
    }
    kernel::fcntl(pipe_ends[1], F_SETFL, kernel::fcntl(pipe_ends[1], F_GETFL) | O_NONBLOCK);
    job.fd = pipe_ends[1];
    job.pid = static_cast<int>(pid);
    return true;
}

void finish_spooler_job(SpoolerJob& job)
{
    if (job.fd >= 0)
        kernel::close(job.fd);
    if (job.pid > 0 && !reaped_within(job.pid, exit_wait_ms)) {
        kernel::kill(-job.pid, SIGTERM);
        if (!reaped_within(job.pid, stop_wait_ms)) {
            kernel::kill(-job.pid, SIGKILL);
            int status = 0;
            while (kernel::wait_child(job.pid, &status, 0) == kernel::interrupted) {
            }
        }
    }
    job = SpoolerJob{};
}

} // namespace selfdoc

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

enum class Ended : uint8_t { running, succeeded, failed };

// How lp has ended, if it has: reaped once, without waiting. A job that
// has no process (pid 0 or -1, which the kernel would read as "any
// child") has ended.
Ended reap(int pid)
{
    if (pid <= 0)
        return Ended::succeeded;
    for (;;) {
        int status = 0;
        const long done = kernel::wait_child(pid, &status, WNOHANG);
        if (done == kernel::interrupted)
            continue;
        if (done == 0)
            return Ended::running;
        // Gone without a status to read (SIGCHLD ignored): nothing to tell.
        if (done != pid)
            return Ended::succeeded;
        return status == 0 ? Ended::succeeded : Ended::failed;
    }
}

// How lp ends within wait_ms.
Ended ended_within(int pid, int wait_ms)
{
    for (int waited = 0;; waited += poll_step_ms) {
        const Ended ended = reap(pid);
        if (ended != Ended::running || waited >= wait_ms)
            return ended;
        kernel::sleep_ms(poll_step_ms);
    }
}

// Ends lp and everything it started, and reaps it. Only a process group of
// a child of ours: -1 and 1 would reach every process there is.
void stop(int pid)
{
    if (pid <= 1)
        return;
    kernel::kill(-pid, SIGTERM);
    if (ended_within(pid, stop_wait_ms) != Ended::running)
        return;
    kernel::kill(-pid, SIGKILL);
    int status = 0;
    while (kernel::wait_child(pid, &status, 0) == kernel::interrupted) {
    }
}

// Bytes lp has not read yet.
int unread(int fd)
{
    int count = 0;
    return kernel::failed(kernel::ioctl(fd, FIONREAD, &count)) ? 0 : count;
}

// Waits until lp has read all of its input; none then. stalled when it
// takes no byte for stalled_ms, spooler_failed when it ends first without
// having read it all or with a failure.
FileTrouble wait_read(const SpoolerJob& job, int stalled_ms)
{
    int left = unread(job.fd);
    int64_t last_taken = kernel::monotonic_ms();
    while (left > 0) {
        const Ended ended = reap(job.pid);
        if (ended != Ended::running)
            return FileTrouble::spooler_failed;
        kernel::sleep_ms(poll_step_ms);
        const int now_left = unread(job.fd);
        const int64_t now = kernel::monotonic_ms();
        if (now_left < left)
            last_taken = now;
        else if (now - last_taken >= stalled_ms)
            return FileTrouble::stalled;
        left = now_left;
    }
    return FileTrouble::none;
}

} // namespace

FileTrouble start_spooler_job(SpoolerJob& job)
{
    char path[path_room] = {};
    if (!find_on_path(path))
        return FileTrouble::no_spooler;
    int pipe_ends[2] = {-1, -1};
    if (kernel::failed(kernel::pipe(pipe_ends, O_CLOEXEC)))
        return FileTrouble::spooler_failed;
    const long discard = kernel::open("/dev/null", O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (kernel::failed(discard)) {
        kernel::close(pipe_ends[0]);
        kernel::close(pipe_ends[1]);
        return FileTrouble::spooler_failed;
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
        return FileTrouble::spooler_failed;
    }
    kernel::fcntl(pipe_ends[1], F_SETFL, kernel::fcntl(pipe_ends[1], F_GETFL) | O_NONBLOCK);
    job = SpoolerJob{pipe_ends[1], static_cast<int>(pid), false};
    return FileTrouble::none;
}

FileTrouble finish_spooler_job(SpoolerJob& job, int stalled_ms)
{
    FileTrouble trouble = FileTrouble::spooler_failed;
    if (job.whole)
        trouble = wait_read(job, stalled_ms);
    else if (reap(job.pid) == Ended::running)
        trouble = FileTrouble::stalled;
    kernel::close(job.fd);
    job.fd = -1;
    if (trouble != FileTrouble::none) {
        // The job is lost: lp is ended, if it has not ended already.
        if (reap(job.pid) == Ended::running)
            stop(job.pid);
        job = SpoolerJob{};
        return trouble;
    }
    // lp has the whole job: how it ends, if it ends soon; else it goes on.
    const Ended ended = ended_within(job.pid, exit_wait_ms);
    if (ended != Ended::running)
        job = SpoolerJob{};
    return ended == Ended::failed ? FileTrouble::spooler_failed : FileTrouble::none;
}

bool spooler_job_left_running(SpoolerJob& job)
{
    if (job.fd >= 0 || job.pid <= 0)
        return false;
    if (reap(job.pid) == Ended::running)
        return true;
    job = SpoolerJob{};
    return false;
}

} // namespace selfdoc

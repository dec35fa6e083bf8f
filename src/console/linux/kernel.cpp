#include "console/linux/kernel.h"

#include <asm/unistd.h>
#include <linux/time.h>

#include "console/linux/syscall.h"

namespace selfdoc::kernel {

namespace {

constexpr int at_current_folder = AT_FDCWD;
constexpr unsigned long restorer_flag = SA_RESTORER;
constexpr unsigned all_statx_fields = STATX_BASIC_STATS;

long call(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0, long f = 0)
{
    return syscall6(number, a, b, c, d, e, f);
}

template <typename T> long as_long(T* pointer)
{
    return reinterpret_cast<long>(pointer);
}

} // namespace

long read(int fd, void* buffer, size_t count)
{
    return call(__NR_read, fd, as_long(buffer), static_cast<long>(count));
}

long write(int fd, const void* bytes, size_t count)
{
    return call(__NR_write, fd, as_long(bytes), static_cast<long>(count));
}

bool write_all(int fd, const void* bytes, size_t count)
{
    const auto* at = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        const long written = write(fd, at, count);
        if (written == interrupted)
            continue;
        if (written <= 0)
            return false;
        at += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

long open(const char* path, int flags, int mode)
{
    return call(__NR_openat, at_current_folder, as_long(path), flags, mode);
}

long close(int fd)
{
    return call(__NR_close, fd);
}

long ioctl(int fd, unsigned long request, void* argument)
{
    return call(__NR_ioctl, fd, static_cast<long>(request), as_long(argument));
}

long fcntl(int fd, int command, long argument)
{
    return call(__NR_fcntl, fd, command, argument);
}

long pipe(int (&ends)[2], int flags)
{
    return call(__NR_pipe2, as_long(ends), flags);
}

long dup_to(int fd, int target)
{
    if (fd == target)
        return fcntl(fd, F_SETFD, 0);
    return call(__NR_dup3, fd, target, 0);
}

long poll(pollfd* fds, unsigned count, int timeout_ms)
{
    __kernel_timespec timeout{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    return call(__NR_ppoll, as_long(fds), count, timeout_ms < 0 ? 0 : as_long(&timeout), 0, 0);
}

long stat_path(const char* path, struct statx& info)
{
    return call(__NR_statx, at_current_folder, as_long(path), 0, all_statx_fields, as_long(&info));
}

long stat_fd(int fd, struct statx& info)
{
    return call(__NR_statx, fd, as_long(""), AT_EMPTY_PATH, all_statx_fields, as_long(&info));
}

long access_executable(const char* path)
{
    constexpr int executable = 1; // X_OK
    return call(__NR_faccessat, at_current_folder, as_long(path), executable);
}

long terminal_mode(int fd, termios& mode)
{
    return ioctl(fd, TCGETS, &mode);
}

long set_terminal_mode(int fd, const termios& mode)
{
    return ioctl(fd, TCSETSW, const_cast<termios*>(&mode));
}

long window_size(int fd, winsize& size)
{
    return ioctl(fd, TIOCGWINSZ, &size);
}

long set_signal_action(int signal, SignalHandler handler, unsigned long flags, uint64_t mask,
                       struct sigaction* previous)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    // A word of bits on every machine; some name it a structure.
    static_assert(sizeof action.sa_mask == sizeof mask);
    __builtin_memcpy(&action.sa_mask, &mask, sizeof mask);
    if (const SignalReturn code = signal_return()) {
        action.sa_flags |= restorer_flag;
        action.sa_restorer = code;
    }
    return call(__NR_rt_sigaction, signal, as_long(&action), as_long(previous), sizeof(uint64_t));
}

long restore_signal_action(int signal, const struct sigaction& action)
{
    return call(__NR_rt_sigaction, signal, as_long(&action), 0, sizeof(uint64_t));
}

long block_signals(int how, uint64_t set, uint64_t* previous)
{
    return call(__NR_rt_sigprocmask, how, as_long(&set), as_long(previous), sizeof(uint64_t));
}

long set_alternate_stack(void* base, size_t size)
{
    stack_t stack{};
    stack.ss_sp = base;
    stack.ss_size = size;
    stack.ss_flags = 0;
    return call(__NR_sigaltstack, as_long(&stack), 0);
}

long kill(int pid, int signal)
{
    return call(__NR_kill, pid, signal);
}

long getpid()
{
    return call(__NR_getpid);
}

long fork()
{
    return call(__NR_clone, SIGCHLD, 0, 0, 0, 0);
}

long execve(const char* path, char* const* arguments, char* const* environment)
{
    return call(__NR_execve, as_long(path), as_long(arguments), as_long(environment));
}

long new_session()
{
    return call(__NR_setsid);
}

long wait_child(int pid, int* status, int options)
{
    return call(__NR_wait4, pid, as_long(status), options, 0);
}

long file_limit()
{
    rlimit limit{};
    const long result = call(__NR_getrlimit, RLIMIT_NOFILE, as_long(&limit));
    if (failed(result))
        return result;
    return limit.rlim_cur > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<long>(limit.rlim_cur);
}

void exit(int status)
{
    for (;;)
        call(__NR_exit_group, status);
}

int64_t monotonic_ms()
{
    __kernel_timespec now{};
    call(__NR_clock_gettime, CLOCK_MONOTONIC, as_long(&now));
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void sleep_ms(int milliseconds)
{
    const __kernel_timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    call(__NR_clock_nanosleep, CLOCK_MONOTONIC, 0, as_long(&pause), 0);
}

} // namespace selfdoc::kernel

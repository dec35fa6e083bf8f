// The Linux system calls the viewer makes, on the kernel's own types and
// constants (the kernel's headers, not a C library's). Every call returns
// what the kernel returns: a negative errno on failure.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <asm/errno.h>
#include <asm/ioctls.h>
#include <asm/poll.h>
#include <asm/signal.h>
#include <asm/termbits.h>
#include <asm/termios.h>
#include <linux/fcntl.h>
#include <linux/resource.h>
#include <linux/sched.h>
#include <linux/stat.h>
#include <linux/time_types.h>
#include <linux/wait.h>

namespace selfdoc::kernel {

// Signals are 1 to 64.
inline constexpr int signal_count = 64;

// The kind of file in a mode's high bits.
inline constexpr unsigned file_kind_mask = 0170000;
inline constexpr unsigned regular_file = 0100000;
inline constexpr unsigned directory_file = 0040000;
inline constexpr unsigned character_device_file = 0020000;
inline constexpr unsigned fifo_file = 0010000;

[[nodiscard]] inline unsigned file_kind(const struct statx& info)
{
    return info.stx_mode & file_kind_mask;
}

inline bool failed(long result)
{
    return result < 0;
}

// The failures callers tell apart, as the calls return them.
inline constexpr long no_such_file = -ENOENT;
inline constexpr long no_device = -ENXIO;
inline constexpr long interrupted = -EINTR;
inline constexpr long no_child = -ECHILD;
inline constexpr long try_again = -EAGAIN;

long read(int fd, void* buffer, size_t count);
long write(int fd, const void* bytes, size_t count);
// Writes every byte, going on after an interruption; false when fd takes
// no more. System calls only, so a signal handler may call it too.
bool write_all(int fd, const void* bytes, size_t count);
// Relative to the current folder, as typed; mode for a file created.
long open(const char* path, int flags, int mode = 0);
long close(int fd);
long ioctl(int fd, unsigned long request, void* argument);
long fcntl(int fd, int command, long argument = 0);
long pipe(int (&ends)[2], int flags);
long dup_to(int fd, int target);
// Waits up to timeout_ms (-1: for ever) for events on fds.
long poll(pollfd* fds, unsigned count, int timeout_ms);
// The metadata of a path, or with an empty path of fd.
long stat_path(const char* path, struct statx& info);
long stat_fd(int fd, struct statx& info);
long access_executable(const char* path);

long terminal_mode(int fd, termios& mode);
// The mode set once output written so far has gone out.
long set_terminal_mode(int fd, const termios& mode);
long window_size(int fd, winsize& size);

using SignalHandler = void (*)(int);
// handler, or SIG_DFL / SIG_IGN as the kernel's values; mask: signals
// blocked while it runs. previous, when given, receives what was there.
long set_signal_action(int signal, SignalHandler handler, unsigned long flags, uint64_t mask,
                       struct sigaction* previous = nullptr);
long restore_signal_action(int signal, const struct sigaction& action);
long block_signals(int how, uint64_t set, uint64_t* previous);
// The stack the handlers installed with SA_ONSTACK run on.
long set_alternate_stack(void* base, size_t size);
long kill(int pid, int signal);
long getpid();

// A child process running on from here (0 in the child, its pid in the
// parent).
long fork();
long execve(const char* path, char* const* arguments, char* const* environment);
long new_session();
long wait_child(int pid, int* status, int options);
long file_limit();
[[noreturn]] void exit(int status);

// Milliseconds of a clock that never goes back.
int64_t monotonic_ms();
void sleep_ms(int milliseconds);

} // namespace selfdoc::kernel

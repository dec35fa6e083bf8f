#include "console/terminal/host_files.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/terminal/print_spooler.h"
#include "rules/dos_device_names.h"

namespace selfdoc {

namespace {

// NUL: takes every byte and keeps none. Real descriptors are never negative.
constexpr FileHandle null_device_handle = -2;
// How long a device or the spooler may take no byte before a write gives up.
constexpr int stalled_write_ms = 10000;

constexpr const char* printer_1_device = "/dev/lp0";
constexpr const char* printer_2_device = "/dev/lp1";

// Spooler jobs open at one time; print has one at most.
std::array<SpoolerJob, 4> spooler_jobs{};

SpoolerJob* spooler_job_for(FileHandle handle)
{
    for (SpoolerJob& job : spooler_jobs) {
        if (job.fd >= 0 && job.fd == handle)
            return &job;
    }
    return nullptr;
}

bool start_job(FileHandle& handle)
{
    for (SpoolerJob& job : spooler_jobs) {
        if (job.fd >= 0)
            continue;
        if (!start_spooler_job(job))
            return false;
        handle = job.fd;
        return true;
    }
    return false;
}

// Regular files and devices only: a directory can be neither created nor
// written, as on the PC. Non-blocking, so that a FIFO without a reader or a
// printer that is off line cannot hold the viewer.
bool open_checked(const char* name, int flags, FileHandle& handle)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    const int fd = ::open(name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return false;
    }
    handle = fd;
    return true;
}

// The parallel port when the machine has one, else the spooler.
bool open_printer(const char* device, FileHandle& handle)
{
    struct stat info {};
    if (::stat(device, &info) == 0 && S_ISCHR(info.st_mode) && open_checked(device, O_WRONLY, handle))
        return true;
    return start_job(handle);
}

// A device name, or else the file by the given flags.
bool open_target(const char* name, int file_flags, FileHandle& handle)
{
    if (name == nullptr)
        return false;
    switch (dos_device_named(name)) {
    case DosDevice::null_device:
        handle = null_device_handle;
        return true;
    case DosDevice::printer_1:
        return open_printer(printer_1_device, handle);
    case DosDevice::printer_2:
        return open_printer(printer_2_device, handle);
    case DosDevice::none:
        break;
    }
    return open_checked(name, file_flags, handle);
}

// A reader that went away raises SIGPIPE; while this lives the signal is
// held, and one that the write raised is taken back before it is let go.
class SigpipeHold {
public:
    SigpipeHold()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending{};
        sigpending(&pending);
        m_was_pending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
    }
    ~SigpipeHold()
    {
        sigset_t pending{};
        sigpending(&pending);
        if (!m_was_pending && sigismember(&pending, SIGPIPE) == 1) {
            const timespec no_wait{0, 0};
            sigtimedwait(&m_pipe, nullptr, &no_wait);
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SigpipeHold(const SigpipeHold&) = delete;
    SigpipeHold& operator=(const SigpipeHold&) = delete;

private:
    sigset_t m_pipe{};
    sigset_t m_previous{};
    bool m_was_pending = false;
};

// Waits until fd takes bytes again; false when it stalls too long.
bool wait_writable(int fd)
{
    pollfd entry{fd, POLLOUT, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, stalled_write_ms);
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

bool HostFiles::create_file(const char* name, FileHandle& handle)
{
    return open_target(name, O_WRONLY | O_CREAT | O_TRUNC, handle);
}

bool HostFiles::open_file(const char* name, FileHandle& handle)
{
    return open_target(name, O_RDWR, handle);
}

std::int32_t HostFiles::write_file(FileHandle handle, const std::uint8_t* bytes, std::uint16_t count)
{
    if (handle == null_device_handle)
        return count;
    if (handle < 0)
        return -1;
    const SigpipeHold hold;
    std::int32_t written = 0;
    while (written < count) {
        const ssize_t n = ::write(handle, bytes + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += static_cast<std::int32_t>(n);
            continue;
        }
        if (n == 0)
            return written;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        if (!wait_writable(handle))
            return written;
    }
    return written;
}

void HostFiles::close_file(FileHandle handle)
{
    if (handle == null_device_handle || handle < 0)
        return;
    if (SpoolerJob* job = spooler_job_for(handle)) {
        finish_spooler_job(*job);
        return;
    }
    ::close(handle);
}

} // namespace selfdoc

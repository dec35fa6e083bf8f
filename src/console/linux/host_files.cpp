#include "console/linux/host_files.h"

#include "console/linux/kernel.h"
#include "console/linux/print_spooler.h"
#include "console/linux/spooler_text.h"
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
constexpr int most_jobs = 4;
SpoolerJob spooler_jobs[most_jobs];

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
        if (job.fd >= 0 || job.pid > 0)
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
    const long fd = kernel::open(name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (kernel::failed(fd))
        return false;
    struct statx info {};
    if (kernel::failed(kernel::stat_fd(static_cast<int>(fd), info)) ||
        kernel::file_kind(info) == kernel::directory_file) {
        kernel::close(static_cast<int>(fd));
        return false;
    }
    handle = static_cast<FileHandle>(fd);
    return true;
}

// The parallel port when the machine has one, else the spooler.
bool open_printer(const char* device, FileHandle& handle)
{
    struct statx info {};
    if (!kernel::failed(kernel::stat_path(device, info)) &&
        kernel::file_kind(info) == kernel::character_device_file && open_checked(device, O_WRONLY, handle))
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

// Waits until fd takes bytes again; false when it stalls too long.
bool wait_writable(int fd)
{
    pollfd entry{fd, POLLOUT, 0};
    for (;;) {
        const long ready = kernel::poll(&entry, 1, stalled_write_ms);
        if (ready > 0)
            return true;
        if (ready != kernel::interrupted)
            return false;
    }
}

// Writes all of bytes; the number written, or -1 on a real error.
long write_whole(int fd, const uint8_t* bytes, long count)
{
    long written = 0;
    while (written < count) {
        const long n = kernel::write(fd, bytes + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += n;
            continue;
        }
        if (n == 0)
            return written;
        if (n == kernel::interrupted)
            continue;
        if (n != kernel::try_again)
            return -1;
        if (!wait_writable(fd))
            return written;
    }
    return written;
}

// The document for the spooler, piece by piece as UTF-8; the count of the
// document's bytes that went out, or -1.
int32_t write_to_spooler(int fd, const uint8_t* bytes, uint16_t count)
{
    SpoolerText text(bytes, count);
    uint8_t piece[spooler_piece_capacity];
    while (!text.done()) {
        // What went out before this piece: a piece cut short counts as
        // not sent, since its bytes no longer match the document's.
        const size_t sent = text.consumed();
        const size_t length = text.next_piece(piece, sizeof piece);
        const long written = write_whole(fd, piece, static_cast<long>(length));
        if (written < static_cast<long>(length))
            return written < 0 && sent == 0 ? -1 : static_cast<int32_t>(sent);
    }
    return count;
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

int32_t HostFiles::write_file(FileHandle handle, const uint8_t* bytes, uint16_t count)
{
    if (handle == null_device_handle)
        return count;
    if (handle < 0)
        return -1;
    if (spooler_job_for(handle) != nullptr)
        return write_to_spooler(handle, bytes, count);
    return static_cast<int32_t>(write_whole(handle, bytes, count));
}

void HostFiles::close_file(FileHandle handle)
{
    if (handle == null_device_handle || handle < 0)
        return;
    if (SpoolerJob* job = spooler_job_for(handle)) {
        finish_spooler_job(*job);
        return;
    }
    kernel::close(handle);
}

} // namespace selfdoc

#include "console/linux/host_files.h"

#include "console/linux/kernel.h"
#include "console/linux/print_spooler.h"
#include "console/linux/spooler_text.h"
#include "rules/dos_device_names.h"

namespace selfdoc {

namespace {

// NUL: takes every byte and keeps none. Real descriptors are never negative.
constexpr FileHandle null_device_handle = -2;
// How long a device or the spooler may take no byte before a write, or the
// hand-over of a job to the spooler, gives up.
constexpr int stalled_write_ms = 10000;

constexpr const char* printer_1_device = "/dev/lp0";
constexpr const char* printer_2_device = "/dev/lp1";

// Spooler jobs open at one time, with those handed over whose lp is still
// at work; print has one open at most.
constexpr int most_jobs = 4;
SpoolerJob spooler_jobs[most_jobs];

// Why the last file service failed; none after one that did not.
FileTrouble last_trouble = FileTrouble::none;

bool refuse(FileTrouble trouble)
{
    last_trouble = trouble;
    return false;
}

// What a failed call's error says of the target.
FileTrouble trouble_of(long error)
{
    switch (-error) {
    case ENOENT:
    case ENOTDIR:
        return FileTrouble::not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return FileTrouble::denied;
    case EISDIR:
        return FileTrouble::is_folder;
    case ENXIO:
    case EPIPE:
        return FileTrouble::no_reader;
    case ENOSPC:
    case EDQUOT:
        return FileTrouble::disk_full;
    default:
        return FileTrouble::none;
    }
}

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
        if (job.fd >= 0 || spooler_job_left_running(job))
            continue;
        const FileTrouble trouble = start_spooler_job(job);
        if (trouble != FileTrouble::none)
            return refuse(trouble);
        handle = job.fd;
        return true;
    }
    return refuse(FileTrouble::none);
}

// Regular files and devices only: a directory can be neither created nor
// written, as on the PC. Non-blocking, so that a FIFO without a reader or a
// printer that is off line cannot hold the viewer. A FIFO is written only
// while something reads it: opened for reading too, the viewer would be
// its one reader and the text would go nowhere.
bool open_checked(const char* name, int flags, FileHandle& handle)
{
    if (name == nullptr || name[0] == '\0')
        return refuse(FileTrouble::not_found);
    const long fd = kernel::open(name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (kernel::failed(fd))
        return refuse(trouble_of(fd));
    struct statx info {};
    const long stat = kernel::stat_fd(static_cast<int>(fd), info);
    const unsigned kind = kernel::failed(stat) ? 0 : kernel::file_kind(info);
    const bool own_reader = kind == kernel::fifo_file && (flags & O_ACCMODE) == O_RDWR;
    if (kernel::failed(stat) || kind == kernel::directory_file || own_reader) {
        kernel::close(static_cast<int>(fd));
        if (kernel::failed(stat))
            return refuse(trouble_of(stat));
        return refuse(own_reader ? FileTrouble::no_reader : FileTrouble::is_folder);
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
        return refuse(FileTrouble::not_found);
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

// Writes all of bytes; the number written, or -1 on a real error. Why it
// stopped short is kept.
long write_whole(int fd, const uint8_t* bytes, long count)
{
    long written = 0;
    while (written < count) {
        const long n = kernel::write(fd, bytes + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += n;
            continue;
        }
        if (n == kernel::interrupted)
            continue;
        if (n == 0) {
            last_trouble = FileTrouble::none;
            return written;
        }
        if (n != kernel::try_again) {
            last_trouble = trouble_of(n);
            return -1;
        }
        if (!wait_writable(fd)) {
            last_trouble = FileTrouble::stalled;
            return written;
        }
    }
    return written;
}

// The document as its glyphs, piece by piece as UTF-8; the count of the
// document's bytes that went out, or -1.
int32_t write_glyphs(int fd, SpoolerText text, uint16_t count)
{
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

bool is_terminal(int fd)
{
    termios mode{};
    return !kernel::failed(kernel::terminal_mode(fd, mode));
}

} // namespace

FileTrouble HostFiles::file_trouble()
{
    return last_trouble;
}

bool HostFiles::create_file(const char* name, FileHandle& handle)
{
    last_trouble = FileTrouble::none;
    return open_target(name, O_WRONLY | O_CREAT | O_TRUNC, handle);
}

bool HostFiles::open_file(const char* name, FileHandle& handle)
{
    last_trouble = FileTrouble::none;
    return open_target(name, O_RDWR, handle);
}

int32_t HostFiles::write_file(FileHandle handle, const uint8_t* bytes, uint16_t count)
{
    last_trouble = FileTrouble::none;
    if (handle == null_device_handle)
        return count;
    if (handle < 0)
        return -1;
    if (SpoolerJob* job = spooler_job_for(handle)) {
        const int32_t written = write_glyphs(handle, SpoolerText(bytes, count, EndOfFileLine::kept), count);
        job->whole = written == count;
        return written;
    }
    // A terminal shows what it is sent: the glyphs go, never a control byte.
    if (is_terminal(handle))
        return write_glyphs(handle, SpoolerText(bytes, count, EndOfFileLine::left_out), count);
    return static_cast<int32_t>(write_whole(handle, bytes, count));
}

bool HostFiles::close_file(FileHandle handle)
{
    last_trouble = FileTrouble::none;
    if (handle == null_device_handle)
        return true;
    if (handle < 0)
        return false;
    if (SpoolerJob* job = spooler_job_for(handle)) {
        const FileTrouble trouble = finish_spooler_job(*job, stalled_write_ms);
        return trouble == FileTrouble::none || refuse(trouble);
    }
    const long closed = kernel::close(handle);
    return !kernel::failed(closed) || refuse(trouble_of(closed));
}

} // namespace selfdoc

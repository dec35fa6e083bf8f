#include "console/host_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selfdoc {

namespace {

// Regular files and devices only: a directory can be neither created nor
// written, as on the PC.
bool open_checked(const char* name, int flags, FileHandle& handle)
{
    if (name == nullptr || name[0] == '\0')
        return false;
    const int fd = ::open(name, flags | O_CLOEXEC | O_NOCTTY, 0666);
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

}  // namespace

bool HostFiles::create_file(const char* name, FileHandle& handle)
{
    return open_checked(name, O_WRONLY | O_CREAT | O_TRUNC, handle);
}

bool HostFiles::open_file(const char* name, FileHandle& handle)
{
    return open_checked(name, O_RDWR, handle);
}

std::int32_t HostFiles::write_file(FileHandle handle, const std::uint8_t* bytes, std::uint16_t count)
{
    std::int32_t written = 0;
    while (written < count) {
        const ssize_t n = ::write(handle, bytes + written, static_cast<size_t>(count - written));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return -1;
        }
        if (n == 0)
            return written;
        written += static_cast<std::int32_t>(n);
    }
    return written;
}

void HostFiles::close_file(FileHandle handle)
{
    ::close(handle);
}

}  // namespace selfdoc

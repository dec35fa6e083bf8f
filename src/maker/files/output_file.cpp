#include "maker/files/output_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "maker/files/named_descriptor.h"
#include "maker/files/standard_streams.h"
#include "maker/files/temporary_file.h"

namespace selfdoc {

namespace {

constexpr mode_t permission_bits = 07777;
constexpr mode_t read_bits = S_IRUSR | S_IRGRP | S_IROTH;

Error failed(const std::string& path, const char* what, int error)
{
    return Error::about(path, std::string(what) + ": " + std::strerror(error));
}

mode_t current_umask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The mode and owner the new file takes from the one it replaces.
Result<Done> take_over(int fd, const struct stat& old, const OutputRules& rules)
{
    mode_t mode = old.st_mode & permission_bits;
    if (rules.executable)
        mode |= (mode & read_bits) >> 2;
    // Another owner is kept where the process may give the file away; the
    // set-user and set-group bits never pass to a file of another owner.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    if (::fchmod(fd, mode) != 0)
        return Error::because(std::string("cannot set its permissions: ") + std::strerror(errno));
    return Done{};
}

Result<Done> write_replacing(const std::string& path, std::span<const std::uint8_t> bytes,
                             const std::optional<struct stat>& old, const OutputRules& rules)
{
    auto temporary = TemporaryFile::beside(path);
    if (!temporary.ok())
        return temporary.error()->in_file(path);
    TemporaryFile& file = temporary.value();
    if (!write_all(file.fd(), bytes))
        return failed(path, "cannot write", errno);
    if (old) {
        if (const auto taken = take_over(file.fd(), *old, rules); !taken.ok())
            return taken.error()->in_file(path);
    } else if (::fchmod(file.fd(), rules.new_mode & ~current_umask()) != 0) {
        return failed(path, "cannot set its permissions", errno);
    }
    if (::fsync(file.fd()) != 0)
        return failed(path, "cannot write", errno);
    if (const auto placed = file.put_in_place(path); !placed.ok())
        return placed.error()->in_file(path);
    return Done{};
}

Result<Done> write_to_descriptor(int fd, const std::string& name, std::span<const std::uint8_t> bytes,
                                 const OutputRules& rules)
{
    if (::isatty(fd)) {
        if (!rules.terminal_bytes)
            return Error::about(name, "is a terminal; " + std::string(rules.terminal_refusal));
        bytes = *rules.terminal_bytes;
    }
    if (!write_all(fd, bytes))
        return failed(name, "cannot write", errno);
    return Done{};
}

// A device or FIFO is written as it is, as a shell's redirection would.
Result<Done> write_in_place(const std::string& path, std::span<const std::uint8_t> bytes, bool fifo,
                            const OutputRules& rules)
{
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (fifo ? 0 : O_NONBLOCK);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        return failed(path, "cannot open it", errno);
    if (!fifo)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto written = write_to_descriptor(fd, path, bytes, rules);
    if (::close(fd) != 0 && written.ok())
        return failed(path, "cannot write", errno);
    return written;
}

// Why a node of this kind is not written to.
const char* refusal(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a directory";
    if (S_ISBLK(mode))
        return "is a block device; mkselfdoc does not write over devices that hold file systems";
    if (S_ISSOCK(mode))
        return "is a socket";
    return "is not a file mkselfdoc can write";
}

} // namespace

Result<Done> write_output(const std::string& path, std::span<const std::uint8_t> bytes,
                          const OutputRules& rules)
{
    const auto descriptor = named_descriptor(path);
    if (!descriptor.ok())
        return descriptor.failure();
    if (descriptor.value())
        return write_to_descriptor(*descriptor.value(), output_display_name(path), bytes, rules);
    struct stat node {};
    if (::lstat(path.c_str(), &node) != 0)
        return write_replacing(path, bytes, std::nullopt, rules);
    if (S_ISLNK(node.st_mode)) {
        if (::stat(path.c_str(), &node) != 0 || S_ISREG(node.st_mode))
            return write_replacing(path, bytes, std::nullopt, rules);
    } else if (S_ISREG(node.st_mode)) {
        return write_replacing(path, bytes, node, rules);
    }
    if (S_ISCHR(node.st_mode) || S_ISFIFO(node.st_mode))
        return write_in_place(path, bytes, S_ISFIFO(node.st_mode), rules);
    return Error::about(path, refusal(node.st_mode));
}

} // namespace selfdoc

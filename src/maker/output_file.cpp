/*
 * Writes the bytes to a new file next to the target, sets its permissions, forces it to disk and
 * only then renames it over the target, so whoever opens the target finds the old content or the
 * complete new one. Each failing step puts the system's error text into the reason.
 */
#include "maker/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace selfdoc {

namespace {

// Reading the mask means setting it, so it is put straight back; no other thread should create
// files in between.
mode_t current_umask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                           std::string& error)
{
    std::string pattern = path + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        error = std::string("cannot create a file beside it: ") + std::strerror(errno);
        return false;
    }
    const auto fail = [&](const char* what) {
        // errno is read first, as close and unlink may change it.
        error = std::string(what) + ": " + std::strerror(errno);
        ::close(fd);
        ::unlink(name.data());
        return false;
    };
    if (!write_all(fd, bytes))
        return fail("cannot write");
    // mkstemp makes the file private to its owner; mode 0777 with umask 022 gives 0755.
    if (::fchmod(fd, mode & ~current_umask()) != 0)
        return fail("cannot set its permissions");
    if (::fsync(fd) != 0)
        return fail("cannot write");
    // Not handled by fail, which would close fd a second time.
    if (::close(fd) != 0) {
        error = std::string("cannot write: ") + std::strerror(errno);
        ::unlink(name.data());
        return false;
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        error = std::string("cannot put it in place: ") + std::strerror(errno);
        ::unlink(name.data());
        return false;
    }
    return true;
}

} // namespace selfdoc

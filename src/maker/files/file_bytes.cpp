#include "maker/files/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selfdoc {

namespace {

constexpr std::size_t chunk_length = 65536;

// Closes a file opened by name when the read ends, however it ends.
class InputFile {
public:
    explicit InputFile(const std::string& path)
        : m_fd(path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC)), m_owned(path != "-")
    {
    }
    ~InputFile()
    {
        if (m_owned && m_fd >= 0)
            ::close(m_fd);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    [[nodiscard]] int fd() const { return m_fd; }

private:
    int m_fd;
    bool m_owned;
};

} // namespace

std::string file_display_name(const std::string& path)
{
    return path == "-" ? std::string("(standard input)") : path;
}

Result<std::vector<std::uint8_t>> read_file_bytes(const std::string& path, std::size_t limit)
{
    const std::string name = file_display_name(path);
    const InputFile file(path);
    if (file.fd() < 0)
        return Error::about(name, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd(), &info) == 0 && S_ISDIR(info.st_mode))
        return Error::about(name, "is a directory");
    const std::size_t wanted = limit + 1;
    std::vector<std::uint8_t> bytes;
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(std::min(wanted, static_cast<std::size_t>(info.st_size)));
    std::vector<std::uint8_t> chunk(std::min(wanted, chunk_length));
    while (bytes.size() < wanted) {
        const std::size_t asked = std::min(chunk.size(), wanted - bytes.size());
        const ssize_t n = ::read(file.fd(), chunk.data(), asked);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Error::about(name, std::strerror(errno));
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    return bytes;
}

} // namespace selfdoc

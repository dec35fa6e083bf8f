#include "maker/files/standard_streams.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace selfdoc {

namespace {

std::optional<std::string> output_failure;
bool error_failed = false;

std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

bool write_all(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void print_out(std::string_view text)
{
    if (!write_all(STDOUT_FILENO, bytes_of(text)) && !output_failure)
        output_failure = std::strerror(errno);
}

void print_err(std::string_view text)
{
    if (!write_all(STDERR_FILENO, bytes_of(text)))
        error_failed = true;
}

std::optional<std::string> standard_output_failure()
{
    return output_failure;
}

bool standard_error_failed()
{
    return error_failed;
}

} // namespace selfdoc

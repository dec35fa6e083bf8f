#include "maker/files/running_program.h"

#include <climits>
#include <unistd.h>

namespace selfdoc {

std::string running_program_path()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path)
        return "mkselfdoc";
    return {path, static_cast<std::size_t>(length)};
}

} // namespace selfdoc

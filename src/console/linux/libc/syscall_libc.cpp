// System calls through the C library, for the builds that run under the
// sanitizers: the same viewer, with the C library's syscall() underneath.
#include <cerrno>
#include <unistd.h>

#include "console/linux/syscall.h"

namespace selfdoc::kernel {

long syscall6(long number, long a, long b, long c, long d, long e, long f)
{
    const long result = ::syscall(number, a, b, c, d, e, f);
    return result == -1 ? -errno : result;
}

} // namespace selfdoc::kernel

// On arm64 the kernel returns from a handler through its own code.
#include "console/linux/syscall.h"

namespace selfdoc::kernel {

SignalReturn signal_return()
{
    return nullptr;
}

} // namespace selfdoc::kernel

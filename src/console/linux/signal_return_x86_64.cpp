// On x86-64 a handler installed with rt_sigaction must name the code it
// returns through: a call of rt_sigreturn (15).
#include "console/linux/syscall.h"

extern "C" void selfdoc_signal_return();

asm(".text\n"
    ".globl selfdoc_signal_return\n"
    ".type selfdoc_signal_return, @function\n"
    "selfdoc_signal_return:\n"
    "    mov $15, %rax\n"
    "    syscall\n"
    "    hlt\n"
    ".size selfdoc_signal_return, . - selfdoc_signal_return\n");

namespace selfdoc::kernel {

SignalReturn signal_return()
{
    return selfdoc_signal_return;
}

} // namespace selfdoc::kernel

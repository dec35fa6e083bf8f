// System calls on x86-64: the number in rax, the arguments in rdi, rsi,
// rdx, r10, r8 and r9; the kernel clobbers rcx and r11.
#include "console/linux/syscall.h"

namespace selfdoc::kernel {

long syscall6(long number, long a, long b, long c, long d, long e, long f)
{
    long result = number;
    register long r10 asm("r10") = d;
    register long r8 asm("r8") = e;
    register long r9 asm("r9") = f;
    asm volatile("syscall"
                 : "+a"(result)
                 : "D"(a), "S"(b), "d"(c), "r"(r10), "r"(r8), "r"(r9)
                 : "rcx", "r11", "memory");
    return result;
}

} // namespace selfdoc::kernel

// The one way into the kernel: a system call by its number with up to six
// arguments. The result is the kernel's own: a negative errno on failure.
// Each machine has its own implementation (syscall_x86_64.cpp,
// syscall_aarch64.cpp), and the sanitizer builds one through the C library
// (libc/syscall_libc.cpp).
#pragma once

namespace selfdoc::kernel {

long syscall6(long number, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0, long f = 0);

// The code a signal handler returns through, where the machine needs one
// of the program's own (x86-64); nullptr where the kernel provides it.
using SignalReturn = void (*)();
SignalReturn signal_return();

} // namespace selfdoc::kernel

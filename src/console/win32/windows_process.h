// What the Windows viewer's entry asks of the system besides the console:
// a line on the standard error, and the end of the program.
#pragma once

#include <stdint.h>

namespace selfdoc {

// "selfdoc: reason" and a line end on the standard error, if there is one.
void report_error(const char* reason);

[[noreturn]] void exit_program(uint32_t status);

} // namespace selfdoc

// What the Windows viewer's entry asks of the system besides the console:
// the name it was started by, a line on the standard error, and the end of
// the program.
#pragma once

#include <stdint.h>

namespace selfdoc {

// The first word of the program's command line, as UTF-8: the name it was
// started by, as typed or as the system gave it.
const char* started_as();

// "selfdoc: reason" and a line end on the standard error, if there is one.
void report_error(const char* reason);

[[noreturn]] void exit_program(uint32_t status);

} // namespace selfdoc

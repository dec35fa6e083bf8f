// Where the static program begins once the start-up code has found the
// kernel's stack: the argument count, the arguments, a null pointer, then
// the environment.
#include "console/linux/kernel.h"
#include "programs/linux/viewer_main.h"

extern "C" [[noreturn]] void selfdoc_start(long* stack)
{
    const long argument_count = stack[0];
    char* const* arguments = reinterpret_cast<char* const*>(stack + 1);
    char* const* environment = arguments + argument_count + 1;
    selfdoc::kernel::exit(selfdoc::viewer_main(argument_count > 0 ? arguments[0] : nullptr, environment));
}

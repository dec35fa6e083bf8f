// The environment of a program the C library started: the C library's own,
// as it stands at each call.
#include <cstdlib>
#include <unistd.h>

#include "console/linux/environment.h"

namespace selfdoc {

void set_environment(char* const* /*environment*/) {}

char* const* environment()
{
    return environ;
}

const char* environment_value(const char* name)
{
    return std::getenv(name);
}

} // namespace selfdoc

// The Linux viewer built on the C library, so that it runs under the
// sanitizers: the C library starts it and hands over the environment.
#include <unistd.h>

#include "programs/linux/viewer_main.h"

int main(int argument_count, char** arguments)
{
    return selfdoc::viewer_main(argument_count > 0 ? arguments[0] : nullptr, environ);
}

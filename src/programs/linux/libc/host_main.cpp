// The Linux viewer built on the C library, so that it runs under the
// sanitizers: the C library starts it and hands over the arguments and the
// environment.
#include <unistd.h>

#include "console/video/size_notice.h"
#include "programs/linux/viewer_main.h"

int main(int argc, char** argv)
{
    selfdoc::name_notice(argc > 0 ? argv[0] : nullptr, "terminal");
    return selfdoc::viewer_main(environ);
}

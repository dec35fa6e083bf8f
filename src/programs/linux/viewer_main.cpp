// The Linux viewer: the built-in segment on the terminal, the command chain
// from start to quit. The same entry serves the static program (started by
// its own start-up code) and the one built on the C library for the
// sanitizers.
#include "programs/linux/viewer_main.h"

#include "chain/command_chain.h"
#include "console/linux/environment.h"
#include "console/linux/kernel.h"
#include "console/linux/terminal_console.h"
#include "document/viewer_segment.h"
#include "state/segment.h"
#include "state/viewer.h"

namespace selfdoc {

namespace {

constexpr int stderr_fd = 2;
constexpr int exit_no_terminal = 1;

void report(const char* reason)
{
    const char lead[] = "selfdoc: ";
    kernel::write_all(stderr_fd, lead, sizeof lead - 1);
    size_t length = 0;
    while (reason[length] != '\0')
        ++length;
    kernel::write_all(stderr_fd, reason, length);
    kernel::write_all(stderr_fd, "\n", 1);
}

} // namespace

int viewer_main(char* const* environment)
{
    set_environment(environment);
    TerminalConsole terminal;
    const char* reason = "";
    if (!terminal.start(reason)) {
        report(reason);
        return exit_no_terminal;
    }
    BasicSegment<ProgramWords> segment = program_segment();
    BasicViewer<ProgramWords> viewer(segment, terminal);
    run_viewer(viewer);
    terminal.finish();
    return 0;
}

} // namespace selfdoc

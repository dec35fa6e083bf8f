// The Windows viewer: the built-in segment on the console, the command
// chain from start to quit. A console program with no C library: the
// system calls selfdoc_windows_start, and ExitProcess ends it.
#include "chain/command_chain.h"
#include "console/win32/windows_console.h"
#include "console/win32/windows_process.h"
#include "document/viewer_segment.h"
#include "state/segment.h"
#include "state/viewer.h"

namespace selfdoc {

namespace {

constexpr uint32_t exit_no_console = 1;

uint32_t windows_viewer_main()
{
    WindowsConsole console;
    const char* reason = "";
    if (!console.start(reason)) {
        report_error(reason);
        return exit_no_console;
    }
    BasicSegment<ProgramWords> segment = program_segment();
    BasicViewer<ProgramWords> viewer(segment, console);
    run_viewer(viewer);
    console.finish();
    return 0;
}

} // namespace

} // namespace selfdoc

extern "C" [[noreturn]] void selfdoc_windows_start()
{
    selfdoc::exit_program(selfdoc::windows_viewer_main());
}

// The viewer program: the built-in segment, the terminal, the command chain.
#include <cstdio>
#include <string>

#include "chain/command_chain.h"
#include "console/terminal/terminal_console.h"
#include "document/viewer_segment.h"
#include "state/viewer.h"

int main()
{
    selfdoc::TerminalConsole terminal;
    std::string error;
    if (!terminal.start(error)) {
        std::fprintf(stderr, "selfdoc: %s\n", error.c_str());
        return 1;
    }
    selfdoc::Segment segment(selfdoc::viewer_segment);
    selfdoc::Viewer viewer(segment, terminal);
    selfdoc::run_viewer(viewer);
    terminal.finish();
    return 0;
}

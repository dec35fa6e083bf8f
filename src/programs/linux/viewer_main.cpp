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

// The placement form of new, which no library provides here: it makes the
// terminal console in storage of the program's own.
[[gnu::always_inline]] inline void* operator new(size_t /*size*/, void* place) noexcept
{
    return place;
}

namespace selfdoc {

namespace {

constexpr int stderr_fd = 2;
constexpr int exit_no_terminal = 1;

// The terminal console's storage: static, not on the stack (its frames, key
// queue and screens are most of the program's memory), and zero until the
// console is made in it at the start, so that it takes no room in the
// program file.
alignas(TerminalConsole) uint8_t terminal_storage[sizeof(TerminalConsole)];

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

int viewer_main(const char* program, char* const* environment)
{
    set_environment(environment);
    TerminalConsole& terminal = *new (terminal_storage) TerminalConsole;
    const char* reason = "";
    if (!terminal.start(program, reason)) {
        report(reason);
        return exit_no_terminal;
    }
    BasicSegment<ProgramWords> segment = program_segment();
    BasicViewer<ProgramWords> viewer(segment, terminal);
    start_viewer(viewer);
    while (viewer_running(viewer)) {
        terminal.set_command_awaited(viewer.waiting == Waiting::command);
        const KeyRead read = terminal.read_key();
        if (read.ended)
            break;
        press_key(viewer, read.key);
    }
    terminal.finish();
    return 0;
}

} // namespace selfdoc

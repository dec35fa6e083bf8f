// The Windows viewer: the built-in segment on the console, the command
// chain from start to quit. A console program with no C library: the
// system calls selfdoc_windows_start, and ExitProcess ends it.
#include "chain/command_chain.h"
#include "console/video/size_notice.h"
#include "console/win32/windows_console.h"
#include "console/win32/windows_files.h"
#include "console/win32/windows_process.h"
#include "document/viewer_segment.h"
#include "rules/code_page_437.h"
#include "state/segment.h"
#include "state/viewer.h"

namespace selfdoc {

namespace {

constexpr uint32_t exit_no_console = 1;

// The title row's text as the console's title: its glyphs, without the
// blanks that centre it.
template <typename Words>
void title_of(const BasicSegment<Words>& segment, wchar_t (&title)[title_text_length + 1])
{
    const Address first = segment.layout().title_line + 1;
    size_t start = 0;
    size_t end = title_text_length;
    while (start < end && glyph_is_blank(segment.byte(static_cast<Address>(first + start))))
        ++start;
    while (end > start && glyph_is_blank(segment.byte(static_cast<Address>(first + end - 1))))
        --end;
    size_t length = 0;
    for (size_t at = start; at < end; ++at)
        title[length++] = static_cast<wchar_t>(screen_glyph(segment.byte(static_cast<Address>(first + at))));
    title[length] = 0;
}

uint32_t windows_viewer_main()
{
    name_notice(started_as(), "console window");
    BasicSegment<ProgramWords> segment = program_segment();
    wchar_t title[title_text_length + 1] = {};
    title_of(segment, title);
    WindowsFiles::name_jobs(title);
    WindowsConsole console;
    const char* reason = "";
    if (!console.start(reason, title)) {
        report_error(reason);
        return exit_no_console;
    }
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

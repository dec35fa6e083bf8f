// The DOS program's entry into the viewer core: the console of the BIOS and
// DOS services, the segment with the layout that the image records, and
// the one viewer state for the whole run.
#include "chain/command_chain.h"
#include "console/dos/dos_console.h"
#include "state/segment.h"
#include "state/viewer.h"

// The record at 0x023D: where the title row and the document block lie.
struct DosImageLayout {
    selfdoc::Address title_line;
    selfdoc::Address block;
};

// Placed by the start-up code and the linker script.
extern "C" const DosImageLayout dos_layout;
// The program's segment from offset 0: a near pointer is an address.
extern "C" uint8_t dos_segment_base[];

extern "C" void dos_main()
{
    static selfdoc::DosConsole console;
    static selfdoc::Segment segment(dos_segment_base,
                                    selfdoc::SegmentLayout{dos_layout.title_line, dos_layout.block});
    static selfdoc::Viewer viewer(segment, console);
    selfdoc::run_viewer(viewer);
}

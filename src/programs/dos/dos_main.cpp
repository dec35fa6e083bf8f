// The DOS program's entry into the viewer core: the screen made ready, the
// console of the BIOS and DOS services, the data segment with the title row
// and the document block where the link placed them, and the one viewer
// state for the whole run.
#include "chain/command_chain.h"
#include "console/dos/dos_console.h"
#include "console/dos/dos_display.h"
#include "state/segment.h"
#include "state/viewer.h"

// Placed by the start-up code and the linker script, in the data segment.
// The program's data segment from offset 0: a near pointer is an address.
extern "C" uint8_t dos_segment_base[];
extern "C" uint8_t dos_title_row[];
extern "C" uint8_t dos_document_block[];

namespace {

selfdoc::Address address_of(const uint8_t* byte)
{
    return static_cast<selfdoc::Address>(reinterpret_cast<uintptr_t>(byte));
}

} // namespace

extern "C" void dos_main()
{
    selfdoc::prepare_display();
    static selfdoc::DosConsole console;
    static selfdoc::Segment segment(
        dos_segment_base, selfdoc::SegmentLayout{address_of(dos_title_row), address_of(dos_document_block)});
    static selfdoc::Viewer viewer(segment, console);
    selfdoc::run_viewer(viewer);
}

// The viewer in a browser page, as a WebAssembly module with no library:
// the segment, the screen's cells and the cursor in the module's memory,
// the page's output services imported, and the command chain carried on
// one key at a time from the page's key events. The page may start the
// viewer again after it has quit: a new console and viewer on the segment
// the page has written anew.
#include "chain/command_chain.h"
#include "commands/print.h"
#include "console/wasm/browser_console.h"
#include "console/wasm/event_keys.h"
#include "console/wasm/page_services.h"
#include "rules/code_page_437.h"
#include "state/segment.h"
#include "state/viewer.h"

// What the page gives the module (its imports from "env").
extern "C" {
void page_open_output(uint32_t kind, const char* name, uint32_t length);
void page_write_output(const uint8_t* text, uint32_t count, uint32_t attribute);
void page_close_output();
}

namespace selfdoc {
namespace {

class PageImports final : public PageServices {
public:
    void open_output(PageOutput kind, const char* name, size_t length) override
    {
        page_open_output(static_cast<uint32_t>(kind), name, static_cast<uint32_t>(length));
    }
    void write_output(const uint8_t* text, size_t count, uint8_t attribute) override
    {
        page_write_output(text, static_cast<uint32_t>(count), attribute);
    }
    void close_output() override { page_close_output(); }
};

// The page writes the document's pieces here before the start.
alignas(16) uint8_t segment_image[segment_size];
// KeyboardEvent.code, written by the page before key_for_event.
constexpr size_t event_code_capacity = 32;
char event_code[event_code_capacity + 1];

// One run of the viewer, from its start to its quit.
struct Session {
    PageImports page;
    Segment segment{segment_image};
    BrowserConsole console{page};
    Viewer viewer{segment, console};
};

// The session in place, built anew by every start: the module has no heap.
alignas(Session) unsigned char session_place[sizeof(Session)];
Session* session = nullptr;

} // namespace
} // namespace selfdoc

// Placement new, which no header brings to a module without a library.
void* operator new(size_t /*size*/, void* place) noexcept
{
    return place;
}

namespace selfdoc {
namespace {

BrowserConsole& browser_console()
{
    return session->console;
}

Viewer& browser_viewer()
{
    return session->viewer;
}

// Bits of key_for_event's modifiers, and of its answer above the key.
constexpr uint32_t modifier_shift = 1;
constexpr uint32_t modifier_ctrl = 2;
constexpr uint32_t modifier_alt = 4;
constexpr uint32_t modifier_alt_graph = 8;
constexpr uint32_t key_used = 1U << 16;

} // namespace
} // namespace selfdoc

// The module's exports.
extern "C" {

uint8_t* segment_bytes()
{
    return selfdoc::segment_image;
}

// A new viewer on the segment the page has written: draws the first screen
// on a blank one.
void start()
{
    using namespace selfdoc;
    if (session != nullptr)
        session->~Session();
    session = new (session_place) Session();
    start_viewer(session->viewer);
}

// What the viewer waits for: 0 nothing (it has quit), 1 a command, 2 a
// key for the open prompt's field.
uint32_t waiting()
{
    return static_cast<uint32_t>(selfdoc::browser_viewer().waiting);
}

// Hands the page the printed view of the document.
void printed_view()
{
    const selfdoc::PrintedBytes printed = selfdoc::printed_bytes(selfdoc::browser_viewer());
    selfdoc::browser_console().show_printed_view(printed.first, printed.count);
}

// Carries out one key; 0 once the viewer has quit.
uint32_t press(uint32_t scan, uint32_t character)
{
    const selfdoc::Key key{static_cast<uint8_t>(scan), static_cast<uint8_t>(character)};
    return selfdoc::press_key(selfdoc::browser_viewer(), key) ? 1 : 0;
}

// 25 rows of 80 cells, each a character byte and an attribute byte.
const uint8_t* screen_cells()
{
    return &selfdoc::browser_console().screen().cells()[0][0].character;
}

uint32_t cursor_row()
{
    return selfdoc::browser_console().screen().cursor().row;
}

uint32_t cursor_column()
{
    return selfdoc::browser_console().screen().cursor().column;
}

// The Unicode character a cell of the byte shows.
uint32_t glyph(uint32_t byte)
{
    return static_cast<uint32_t>(selfdoc::screen_glyph(static_cast<uint8_t>(byte)));
}

char* event_code_buffer()
{
    return selfdoc::event_code;
}

// The key of an event whose code the page has written (length bytes):
// scan code << 8 | character, with bit 16 set when the viewer uses it; 0
// for a key the PC keyboard does not have.
uint32_t key_for_event(uint32_t length, uint32_t typed, uint32_t modifiers)
{
    using namespace selfdoc;
    event_code[length < event_code_capacity ? length : event_code_capacity] = '\0';
    const EventModifiers held{.shift = (modifiers & modifier_shift) != 0,
                              .ctrl = (modifiers & modifier_ctrl) != 0,
                              .alt = (modifiers & modifier_alt) != 0,
                              .alt_graph = (modifiers & modifier_alt_graph) != 0};
    const Key key = selfdoc::key_for_event(event_code, static_cast<char32_t>(typed), held);
    if (key.scan == scan::none)
        return 0;
    const bool field_open = browser_viewer().waiting == Waiting::field_key;
    return (viewer_uses_key(key, field_open) ? key_used : 0) | static_cast<uint32_t>(key.scan) << 8 |
           key.character;
}

} // extern "C"

#include "console/dos/dos_console.h"

namespace selfdoc {

namespace {

// The general registers a service call passes and gets back.
struct Registers {
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
};

constexpr uint16_t high(uint8_t value)
{
    return static_cast<uint16_t>(value << 8);
}
constexpr uint16_t pair(uint8_t high_byte, uint8_t low_byte)
{
    return static_cast<uint16_t>(high(high_byte) | low_byte);
}

// A near address: the offset of a byte in the program's one segment.
uint16_t near_address(const void* pointer)
{
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

// INT 10h. Some BIOSes change BP and DS in their video services: both are
// kept around the call.
void video(Registers& r)
{
    asm volatile("pushw %%bp\n\tpushw %%ds\n\tint $0x10\n\tpopw %%ds\n\tpopw %%bp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "si", "di", "cc", "memory");
}

// INT 21h; true when DOS reports success (carry clear).
bool dos(Registers& r)
{
    bool carry = false;
    asm volatile("int $0x21"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "=@ccc"(carry)
                 :
                 : "si", "di", "memory");
    return !carry;
}

constexpr uint8_t video_page = 0;

} // namespace

void DosConsole::set_cursor(uint8_t row, uint8_t column)
{
    Registers r{high(0x02), high(video_page), 0, pair(row, column)};
    video(r);
}

CursorPosition DosConsole::read_cursor() const
{
    Registers r{high(0x03), high(video_page), 0, 0};
    video(r);
    return {static_cast<uint8_t>(r.dx >> 8), static_cast<uint8_t>(r.dx & 0xFF)};
}

void DosConsole::scroll_up(uint8_t count, Window window, uint8_t fill)
{
    Registers r{pair(0x06, count), high(fill), pair(window.top, window.left),
                pair(window.bottom, window.right)};
    video(r);
}

void DosConsole::scroll_down(uint8_t count, Window window, uint8_t fill)
{
    Registers r{pair(0x07, count), high(fill), pair(window.top, window.left),
                pair(window.bottom, window.right)};
    video(r);
}

void DosConsole::write_char_attr(uint8_t character, uint8_t attribute, uint16_t count)
{
    Registers r{pair(0x09, character), pair(video_page, attribute), count, 0};
    video(r);
}

void DosConsole::teletype(uint8_t character)
{
    Registers r{pair(0x0E, character), pair(video_page, 0), 0, 0};
    video(r);
}

KeyRead DosConsole::read_key()
{
    uint16_t ax = 0;
    asm volatile("int $0x16" : "+a"(ax) : : "cc", "memory");
    KeyRead read;
    read.key.scan = static_cast<uint8_t>(ax >> 8);
    read.key.character = static_cast<uint8_t>(ax & 0xFF);
    return read;
}

void DosConsole::display_string(const uint8_t* text)
{
    Registers r{high(0x09), 0, 0, near_address(text)};
    dos(r);
}

bool DosConsole::create_file(const char* name, FileHandle& handle)
{
    Registers r{high(0x3C), 0, 0, near_address(name)};
    if (!dos(r))
        return false;
    handle = r.ax;
    return true;
}

bool DosConsole::open_file(const char* name, FileHandle& handle)
{
    Registers r{pair(0x3D, 0x02), 0, 0, near_address(name)};
    if (!dos(r))
        return false;
    handle = r.ax;
    return true;
}

int32_t DosConsole::write_file(FileHandle handle, const uint8_t* bytes, uint16_t count)
{
    Registers r{high(0x40), static_cast<uint16_t>(handle), count, near_address(bytes)};
    return dos(r) ? r.ax : -1;
}

void DosConsole::close_file(FileHandle handle)
{
    Registers r{high(0x3E), static_cast<uint16_t>(handle), 0, 0};
    dos(r);
}

} // namespace selfdoc

#include "console/dos/dos_console.h"

#include "console/dos/service_calls.h"

namespace selfdoc {

namespace {

// A near address: the offset of a byte in the program's data segment.
uint16_t near_address(const void* pointer)
{
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

constexpr uint8_t video_page = 0;

// Video 06h or 07h: the window's rows moved by count, the freed rows in fill.
void scroll_window(uint8_t function, uint8_t count, Window window, uint8_t fill)
{
    Registers r{pair(function, count), high(fill), pair(window.top, window.left),
                pair(window.bottom, window.right)};
    video_service(r);
}

// DOS's error codes: file not found, path not found, access denied.
constexpr uint16_t file_not_found = 2;
constexpr uint16_t path_not_found = 3;
constexpr uint16_t access_denied = 5;

FileTrouble trouble_of(uint16_t error)
{
    if (error == file_not_found || error == path_not_found)
        return FileTrouble::not_found;
    return error == access_denied ? FileTrouble::denied : FileTrouble::none;
}

} // namespace

bool DosConsole::file_service(Registers& r)
{
    m_trouble = FileTrouble::none;
    if (dos_service(r))
        return true;
    m_trouble = trouble_of(r.ax);
    return false;
}

void DosConsole::set_cursor(uint8_t row, uint8_t column)
{
    Registers r{high(0x02), high(video_page), 0, pair(row, column)};
    video_service(r);
}

CursorPosition DosConsole::read_cursor() const
{
    Registers r{high(0x03), high(video_page), 0, 0};
    video_service(r);
    return {static_cast<uint8_t>(r.dx >> 8), static_cast<uint8_t>(r.dx & 0xFF)};
}

void DosConsole::scroll_up(uint8_t count, Window window, uint8_t fill)
{
    scroll_window(0x06, count, window, fill);
}

void DosConsole::scroll_down(uint8_t count, Window window, uint8_t fill)
{
    scroll_window(0x07, count, window, fill);
}

void DosConsole::write_char_attr(uint8_t character, uint8_t attribute, uint16_t count)
{
    Registers r{pair(0x09, character), pair(video_page, attribute), count, 0};
    video_service(r);
}

void DosConsole::teletype(uint8_t character)
{
    Registers r{pair(0x0E, character), pair(video_page, 0), 0, 0};
    video_service(r);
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
    dos_service(r);
}

bool DosConsole::open_handle(Registers r, FileHandle& handle)
{
    if (!file_service(r))
        return false;
    handle = r.ax;
    return true;
}

bool DosConsole::create_file(const char* name, FileHandle& handle)
{
    return open_handle(Registers{high(0x3C), 0, 0, near_address(name)}, handle);
}

bool DosConsole::open_file(const char* name, FileHandle& handle)
{
    return open_handle(Registers{pair(0x3D, 0x02), 0, 0, near_address(name)}, handle);
}

int32_t DosConsole::write_file(FileHandle handle, const uint8_t* bytes, uint16_t count)
{
    Registers r{high(0x40), static_cast<uint16_t>(handle), count, near_address(bytes)};
    if (!file_service(r))
        return -1;
    if (r.ax < count)
        m_trouble = FileTrouble::disk_full;
    return r.ax;
}

bool DosConsole::close_file(FileHandle handle)
{
    Registers r{high(0x3E), static_cast<uint16_t>(handle), 0, 0};
    return file_service(r);
}

} // namespace selfdoc

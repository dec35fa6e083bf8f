// The console services the viewer core reaches the outside world through:
// the PC video and keyboard services and the DOS file services, one member
// function each. The core calls nothing else; every backend (the in-memory
// PC, the terminal, a real-mode DOS build) implements this interface.
#pragma once

#include <stdint.h>

#include "rules/scan_codes.h"
#include "rules/screen_geometry.h"

namespace selfdoc {

// What a key read yields: a key, or the news that no key will ever come
// again (the terminal hung up, a key script ran out). The core then leaves
// its command chain at once, drawing nothing more.
struct KeyRead {
    bool ended = false;
    Key key{};
};

using FileHandle = int;

// Why a file service failed, as far as the console can tell; none when it
// cannot. The status row says it after a print that could not be made.
enum class FileTrouble : uint8_t {
    none,
    cannot_open,    // the name can be neither created nor opened
    no_name,        // an empty name
    not_found,      // no such file or folder
    denied,         // no right to write there
    is_folder,      // the name is a folder
    no_reader,      // a pipe or device with nothing behind it
    write_failed,   // the write stopped short
    disk_full,      // no room left for the text
    stalled,        // the device or spooler stopped taking the text
    no_spooler,     // no print spooler to hand the text to
    no_printer,     // the spooler has no default printer
    spooler_failed, // the spooler refused or lost the job
};
inline constexpr int file_trouble_count = static_cast<int>(FileTrouble::spooler_failed) + 1;

class Console {
public:
    Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Video 02h: place the cursor on page 0.
    virtual void set_cursor(uint8_t row, uint8_t column) = 0;
    // Video 03h: where the cursor stands on page 0.
    [[nodiscard]] virtual CursorPosition read_cursor() const = 0;
    // Video 06h: move the window's rows up by count; freed rows blank in
    // fill. A count of 0 blanks the whole window. The cursor stays.
    virtual void scroll_up(uint8_t count, Window window, uint8_t fill) = 0;
    // Video 07h: the same, downwards.
    virtual void scroll_down(uint8_t count, Window window, uint8_t fill) = 0;
    // Video 09h: count copies of character in attribute from the cursor
    // rightwards; the cursor stays.
    virtual void write_char_attr(uint8_t character, uint8_t attribute, uint16_t count) = 0;
    // Video 0Eh: teletype output, keeping the attribute of the cell.
    virtual void teletype(uint8_t character) = 0;
    // Keyboard 00h: wait for a key.
    virtual KeyRead read_key() = 0;
    // DOS 09h: write text up to its dollar sign to the standard output.
    virtual void display_string(const uint8_t* text) = 0;
    // DOS 3Ch: create a file (or empty an existing one, or open a device).
    virtual bool create_file(const char* name, FileHandle& handle) = 0;
    // DOS 3Dh: open for reading and writing, access mode 2.
    virtual bool open_file(const char* name, FileHandle& handle) = 0;
    // DOS 40h: write count bytes; the number written, or -1 on an error.
    virtual int32_t write_file(FileHandle handle, const uint8_t* bytes, uint16_t count) = 0;
    // DOS 3Eh: close a handle. False when what was written did not all
    // arrive (a spooler that failed on it).
    virtual bool close_file(FileHandle handle) = 0;
    // Why the last of the file services above failed: none after one that
    // did not, or when the console cannot tell.
    [[nodiscard]] virtual FileTrouble file_trouble() const { return FileTrouble::none; }

protected:
    ~Console() = default;
};

} // namespace selfdoc

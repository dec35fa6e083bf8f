// The DOS file services on the Windows file interface: names are opened as
// typed, through CreateFileW, so that LPT1, PRN and NUL are the system's
// own devices and a path is relative to the current folder or absolute.
// Where the machine has no port of a printer's name (LPT1, LPT2, PRN), the
// text goes to the default printer through the spooler instead.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "state/console.h"

namespace selfdoc {

class WindowsFiles {
public:
    // Create or truncate (DOS 3Ch).
    static bool create_file(const char* name, FileHandle& handle);
    // Open for reading and writing without truncating (DOS 3Dh).
    static bool open_file(const char* name, FileHandle& handle);
    // Every byte goes out: short writes are continued; the number written,
    // or -1 when nothing could be.
    static int32_t write_file(FileHandle handle, const uint8_t* bytes, uint16_t count);
    // For a job of the spooler, the hand-over to the printer. False, with
    // the trouble kept, when it failed.
    static bool close_file(FileHandle handle);
    // Why the last of the calls above failed; none after one that did not,
    // or when it cannot be told.
    static FileTrouble file_trouble();
    // The name the spooler lists print jobs under (the document's title).
    static void name_jobs(const wchar_t* name);
};

} // namespace selfdoc

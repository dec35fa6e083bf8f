// The DOS file services on the host's file interface: names are paths,
// relative to the current folder or absolute, opened as typed. The DOS
// device names reach the machine's printer (LPT1, PRN, LPT2) or nothing
// at all (NUL), with or without a trailing colon, in any case.
#pragma once

#include <stdint.h>

#include "state/console.h"

namespace selfdoc {

class HostFiles {
public:
    // Create or truncate (DOS 3Ch).
    static bool create_file(const char* name, FileHandle& handle);
    // Open for reading and writing without truncating (DOS 3Dh).
    static bool open_file(const char* name, FileHandle& handle);
    // Every byte goes out: retries short writes and interruptions; returns
    // the number written, or -1 on a real error. A device or spooler that
    // takes nothing for a long while ends the write early. The spooler is
    // given the text as the system's UTF-8 (the glyphs the screen shows),
    // and so is a terminal, without the end-of-file line; a parallel port
    // and files the exact bytes.
    static int32_t write_file(FileHandle handle, const uint8_t* bytes, uint16_t count);
    // For the spooler, the hand-over: see finish_spooler_job. False, with
    // the trouble kept, when the job failed.
    static bool close_file(FileHandle handle);
    // Why the last of the calls above failed; none after one that did not,
    // or when it cannot be told.
    static FileTrouble file_trouble();
};

} // namespace selfdoc

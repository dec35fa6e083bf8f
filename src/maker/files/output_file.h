// Writes an output whole, by the kind of node its name is: a regular file
// (or none yet) through a temporary file beside it, renamed into place, so
// that nothing half-written is ever left; a character device or a FIFO in
// place; the standard output for "-". A terminal, a block device, a folder
// and a socket are refused. A symbolic link is replaced by the new file;
// what it pointed to stays as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

#include "maker/base/result.h"

namespace selfdoc {

struct OutputRules {
    // The permission bits of a new file, before the umask.
    mode_t new_mode = 0666;
    // A replaced file keeps its mode and owner; an executable one gains
    // execute permission wherever it has read permission.
    bool executable = false;
    // Whether "-" may be a terminal (text may, a program may not).
    bool terminal_allowed = false;
};

Result<Done> write_output(const std::string& path, std::span<const std::uint8_t> bytes,
                          const OutputRules& rules);

} // namespace selfdoc

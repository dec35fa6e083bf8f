// Writes an output whole, by the kind of node its name is: a regular file
// (or none yet) through a temporary file beside it, renamed into place, so
// that nothing half-written is ever left; a character device or a FIFO in
// place; a descriptor of the process ("-", /dev/stdout, /dev/fd/N) through
// that descriptor. A block device, a folder and a socket are refused, and a
// terminal unless the output has a form for one. A symbolic link to a
// regular file (or to nothing) is replaced by the new file and what it
// points to stays as it was; a link to any other node is taken as that node.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "maker/base/result.h"

namespace selfdoc {

struct OutputRules {
    // The permission bits of a new file, before the umask.
    mode_t new_mode = 0666;
    // A replaced file keeps its mode and owner; an executable one gains
    // execute permission wherever it has read permission.
    bool executable = false;
    // What a terminal is given in place of the bytes: text that holds no
    // control character but the line feed. None: a terminal is refused.
    std::optional<std::span<const std::uint8_t>> terminal_bytes;
    // Why a terminal is refused, after "is a terminal; ".
    std::string_view terminal_refusal = "the output goes to a file, a pipe or a device";
};

Result<Done> write_output(const std::string& path, std::span<const std::uint8_t> bytes,
                          const OutputRules& rules);

} // namespace selfdoc

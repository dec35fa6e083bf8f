// The running process's own descriptors by name: "-" for the standard
// output, and the names the system gives them (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N), reached through any links. An output named so is
// written through the descriptor the process already holds, as a shell's
// redirection set it up, never replaced.
#pragma once

#include <optional>
#include <string>

#include "maker/base/result.h"

namespace selfdoc {

// The descriptor path names: 1 for "-"; N for an entry of the process's
// descriptor folder, or a link that leads to one; none for any other path.
// The error: the path names a descriptor that is not open.
Result<std::optional<int>> named_descriptor(const std::string& path);

// "(standard output)" for "-", the path as given for any other name.
std::string output_display_name(const std::string& path);

} // namespace selfdoc

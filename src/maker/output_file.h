// Writes a whole file atomically: into a temporary file beside the target,
// then renamed into place. Nothing is left behind on failure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace selfdoc {

// mode: the permission bits before the umask is applied.
bool write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                           std::string& error);

} // namespace selfdoc

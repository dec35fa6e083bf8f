// Whole-file reads for the maker's tools, bounded so that no input, however
// large or endless, takes more memory than its use can need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maker/base/result.h"

namespace selfdoc {

// How messages name a path: "(standard input)" for "-".
std::string file_display_name(const std::string& path);

// Reads path ("-" for the standard input), but no more than limit + 1
// bytes: more than limit bytes means the file is larger than limit.
Result<std::vector<std::uint8_t>> read_file_bytes(const std::string& path, std::size_t limit);

} // namespace selfdoc

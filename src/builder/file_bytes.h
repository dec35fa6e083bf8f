// Whole-file reads for the maker's tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace selfdoc {

// Reads path ("-" for the standard input) into bytes; false with the
// reason in error.
bool read_file_bytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

} // namespace selfdoc

// The standard output and error, written straight to their descriptors so
// that every write is checked. A failed write is kept: mkselfdoc reports it
// and exits with 1 however far the command had come.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace selfdoc {

inline constexpr const char* standard_output_name = "(standard output)";

// Writes all of bytes to fd, through interruptions and short writes; false
// with errno set when the descriptor takes no more.
bool write_all(int fd, std::span<const std::uint8_t> bytes);

void print_out(std::string_view text);
void print_err(std::string_view text);

// Why a write to the standard output failed, the first time one did.
std::optional<std::string> standard_output_failure();
// Whether a write to the standard error failed.
bool standard_error_failed();

} // namespace selfdoc

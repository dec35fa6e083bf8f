// A document's bytes as the viewer's lines, every line ended by CR LF, and
// the way back to the LF line ends an author writes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "maker/base/result.h"

namespace selfdoc {

// The input without one trailing 0x1A, the end-of-file byte of DOS files.
std::span<const std::uint8_t> without_end_of_file_byte(std::span<const std::uint8_t> input);

// LF and CR LF both end a line and become CR LF; a final line without a
// line end is kept. A CR that is not part of a CR LF pair is refused with
// its line and column (the error names no file).
Result<std::vector<std::uint8_t>> normalize_document(std::span<const std::uint8_t> input);

// Lines ended by CR LF (CR standing nowhere else) with LF line ends.
std::vector<std::uint8_t> lines_with_lf(std::span<const std::uint8_t> lines);

} // namespace selfdoc

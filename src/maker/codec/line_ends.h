// The rule of the block's line ends: every line ends with CR LF, and CR and
// LF stand nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace selfdoc {

// The index of the first CR or LF of text that is not part of a CR LF
// pair; none when every one is.
std::optional<std::size_t> stray_line_end(std::span<const std::uint8_t> text);

} // namespace selfdoc

// SHA-256 (FIPS 180-4): the digests of the page's script and style that
// its Content-Security-Policy names.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace selfdoc {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest sha256(std::span<const std::uint8_t> bytes);

} // namespace selfdoc

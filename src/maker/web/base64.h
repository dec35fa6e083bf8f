// Base64 (RFC 4648, the standard alphabet, padded): how an HTML document
// carries the viewer's module and the segment's pieces.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selfdoc {

std::string base64_encoded(std::span<const std::uint8_t> bytes);

// The bytes of text, ASCII white space between the characters allowed;
// false for anything else that is not base64.
bool base64_decoded(std::string_view text, std::vector<std::uint8_t>& bytes);

// The bytes of text as a browser's atob() reads it: ASCII white space
// anywhere, the padding optional, the bits left over dropped; false for
// anything else.
bool forgiving_base64_decoded(std::string_view text, std::vector<std::uint8_t>& bytes);

} // namespace selfdoc

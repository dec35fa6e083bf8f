// Markup that is legal but almost surely not meant, found in a document's
// lines before they are packed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace selfdoc {

struct Finding {
    std::size_t line = 0;   // from 1
    std::size_t column = 0; // from 1, in characters of the line
    std::string message;
};

// lines: code page 437 text, each line ended by CR LF (no end-of-file line).
std::vector<Finding> lint_document(std::span<const std::uint8_t> lines);

} // namespace selfdoc

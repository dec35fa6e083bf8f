// A document's bytes as the viewer's lines: every line ended by CR LF.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace selfdoc {

struct DocumentText {
    std::vector<std::uint8_t> lines; // each line ended by CR LF
    std::string error;               // why the input was refused
    std::size_t error_line = 0;      // where, counted from 1
    std::size_t error_column = 0;
    bool ok = false;
};

// LF and CR LF both end a line and become CR LF; a final line without a
// line end is kept; one trailing 0x1A is dropped. A CR that is not part of
// a CR LF pair is refused, naming its line.
DocumentText normalize_document(std::span<const std::uint8_t> input);

} // namespace selfdoc

// Markup that is legal but almost surely not meant, found in a document's
// lines before they are packed. Every check is linear in the document.
#pragma once

#include <cstdint>
#include <span>

#include "maker/pipeline/findings.h"

namespace selfdoc {

// lines: code page 437 text, each line ended by CR LF (no end-of-file
// line). The findings are added in the order of their lines and columns.
// every_line_by_number: go to line reaches every line (the large layout's
// field takes as many digits as the last line needs), not only 1 to 9,999.
void lint_document(std::span<const std::uint8_t> lines, Findings& findings,
                   bool every_line_by_number = false);

} // namespace selfdoc

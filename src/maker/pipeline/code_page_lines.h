// The last stage: the lines as the block stores them, code page 437 bytes
// each ended by CR LF, with the tildes of text that has no markup escaped.
#pragma once

#include <cstdint>
#include <vector>

#include "maker/pipeline/text_lines.h"

namespace selfdoc {

// Every character is a glyph of the code page or a control character.
std::vector<std::uint8_t> code_page_lines(const TextLines& text);

} // namespace selfdoc

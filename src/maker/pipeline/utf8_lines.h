// A document's lines of characters as one UTF-8 text and back, for the
// stages that read a document whole through a reader of bytes: terminal
// output and Markdown.
#pragma once

#include <string>
#include <vector>

#include "maker/pipeline/text_lines.h"

namespace selfdoc {

// The lines, each ended by LF.
std::string utf8_text(const TextLines& text);

// Lines of UTF-8 (without line ends) as characters; a byte that is no
// UTF-8 becomes the replacement glyph.
std::vector<std::u32string> lines_of_utf8(const std::vector<std::string>& lines);

} // namespace selfdoc

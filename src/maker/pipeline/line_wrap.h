// The stage that wraps long lines at word boundaries, each continuation
// indented as its line is, columns counted as the viewer draws them.
#pragma once

#include <cstddef>

#include "maker/pipeline/text_lines.h"

namespace selfdoc {

// width: the most columns of a line. A word longer than a line is cut.
void wrap_lines(TextLines& text, std::size_t width);

} // namespace selfdoc

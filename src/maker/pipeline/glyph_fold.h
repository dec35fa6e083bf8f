// The stage that gives every character of a document a code page 437
// glyph: each one the code page lacks becomes its nearest form, and each
// such character is said once, with its first place and its count.
#pragma once

#include "maker/pipeline/findings.h"
#include "maker/pipeline/nearest_form.h"
#include "maker/pipeline/text_lines.h"

namespace selfdoc {

// The warnings are added in the order of the characters' first places.
void fold_to_glyphs(TextLines& text, Findings& findings);

// "U+0159 (ř) has no code page 437 glyph: it becomes r": what a character
// becomes, for the warnings of a document and of a title.
std::string form_message(char32_t c, const NearestForm& form);

} // namespace selfdoc

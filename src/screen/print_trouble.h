// The line the status row shows in place of the key list after a print
// that could not be made: that it was not, and why, in a few words. The
// one home of those words.
#pragma once

#include "state/console.h"
#include "state/status_line.h"

namespace selfdoc {

// The words for a trouble, such as "the disk is full"; never null.
[[nodiscard]] const char* print_trouble_words(FileTrouble trouble);

// The status row's 80 bytes: "Not printed: ", the words, blanks after.
[[nodiscard]] StatusLine print_trouble_line(FileTrouble trouble);

} // namespace selfdoc

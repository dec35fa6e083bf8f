// F1 to F10: bring the next jump mark of a digit to the top of the window,
// every row shown from the mark's tilde.
#pragma once

#include <stdint.h>

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

// Reads the line from position to its CR for a jump mark with the mark
// character, by the markup's find reading; on a hit, tilde is the address
// of the mark's tilde.
template <typename Words>
bool find_mark_in_line(const BasicDocumentBlock<Words>& block, typename Words::Address position, uint8_t mark,
                       typename Words::Address& tilde);

template <typename Words> ResumeAt jump_to_mark(BasicViewer<Words>& viewer, uint8_t mark);

// The handler of one function key: F1 to F9 hand over the digits 1 to 9,
// F10 the digit 0.
template <uint8_t Mark, typename Words> ResumeAt jump_key(BasicViewer<Words>& viewer)
{
    return jump_to_mark(viewer, Mark);
}

} // namespace selfdoc

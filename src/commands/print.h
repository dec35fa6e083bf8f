// T: writes the whole document, byte for byte as stored, to the device or
// file whose name the reader types.
#pragma once

#include "rules/fixed_array.h"
#include <stdint.h>

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

// For DOS string output, ended by a dollar sign: 53 blanks, CR LF, the
// 50-character hint, CR LF LF, "  ENTER: " and the dollar sign.
inline constexpr size_t print_prompt_size = 118;
extern const FixedArray<uint8_t, print_prompt_size> print_prompt;
// The row the prompt starts on; its field comes to row 5, column 9.
inline constexpr uint8_t print_prompt_row = 2;

ResumeAt print_document(Viewer& viewer);

// What print writes: the document text from its first byte, never past the
// segment's end.
struct PrintedBytes {
    const uint8_t* first;
    uint16_t count;
};
[[nodiscard]] PrintedBytes printed_bytes(const Viewer& viewer);

} // namespace selfdoc

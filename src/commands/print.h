// T: writes the whole document, byte for byte as stored, to the device or
// file whose name the reader types. A print that could not be made leaves
// its trouble for the status row to say.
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

// The most bytes one write is handed; a larger document goes in pieces.
inline constexpr uint16_t print_piece = 0x8000;

template <typename Words> ResumeAt print_document(BasicViewer<Words>& viewer);

// What print writes: the document text from its first byte, never past the
// segment's end.
template <typename Words> struct PrintedBytesOf {
    const uint8_t* first;
    typename Words::Word count;
};
using PrintedBytes = PrintedBytesOf<ClassicWords>;
template <typename Words> [[nodiscard]] PrintedBytesOf<Words> printed_bytes(const BasicViewer<Words>& viewer);

} // namespace selfdoc

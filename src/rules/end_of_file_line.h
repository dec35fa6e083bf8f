// The line that ends every document text: eight blanks, Ctrl+Z, CR LF. The
// screen never shows it; what hands the text on (a printer, a print dialog)
// finds it here.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "rules/markup_tokenizer.h"

namespace selfdoc {

inline constexpr uint8_t end_of_file_line_bytes[] = {
    byte_space, byte_space, byte_space,       byte_space, byte_space, byte_space,
    byte_space, byte_space, byte_end_of_file, byte_cr,    byte_lf,
};
inline constexpr size_t end_of_file_line_length = sizeof end_of_file_line_bytes;

// Where the end-of-file line begins when the count bytes end with it;
// count when they do not.
[[nodiscard]] constexpr size_t end_of_file_line_start(const uint8_t* bytes, size_t count)
{
    if (count < end_of_file_line_length)
        return count;
    const uint8_t* line = bytes + count - end_of_file_line_length;
    for (size_t index = 0; index < end_of_file_line_length; ++index) {
        if (line[index] != end_of_file_line_bytes[index])
            return count;
    }
    return count - end_of_file_line_length;
}

} // namespace selfdoc

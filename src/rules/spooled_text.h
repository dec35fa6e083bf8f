// What a print spooler is given for each byte of a document: the line ends
// and the end-of-file line as they are, every other byte as the glyph the
// screen shows, since a spooler takes text in the system's encoding, not
// code page 437.
#pragma once

#include <stdint.h>

#include "rules/code_page_437.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

[[nodiscard]] constexpr char32_t spooled_character(uint8_t byte, bool in_end_of_file_line)
{
    if (byte == byte_cr || byte == byte_lf || in_end_of_file_line)
        return byte;
    return screen_glyph(byte);
}

} // namespace selfdoc

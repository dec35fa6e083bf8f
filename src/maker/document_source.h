// An author's document made ready for the block: read, transcoded to code
// page 437 and cut into CR LF lines, with errors that say where.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maker/encoding.h"

namespace selfdoc {

struct SourceError {
    std::string file;
    std::size_t line = 0; // 0 when the error concerns the whole file
    std::size_t column = 0;
    std::string reason;

    // "FILE:LINE:COLUMN: reason", or "FILE: reason".
    [[nodiscard]] std::string located() const;
};

struct DocumentSource {
    bool ok = false;
    std::vector<std::uint8_t> lines; // each ended by CR LF
    SourceError error;
};

// path: a file, or "-" for the standard input.
DocumentSource load_document(const std::string& path, Encoding encoding);

struct TitleRow {
    bool ok = false;
    std::vector<std::uint8_t> bytes; // at most 78, code page 437
    std::string reason;
};

// A title given on the command line, transcoded like the text.
TitleRow make_title(const std::string& text, Encoding encoding);

} // namespace selfdoc

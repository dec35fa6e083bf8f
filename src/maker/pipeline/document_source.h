// An author's document made ready for the block: read, transcoded to code
// page 437 and cut into CR LF lines, with errors that say where.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maker/base/result.h"
#include "maker/pipeline/encoding.h"
#include "maker/pipeline/findings.h"
#include "maker/pipeline/input_format.h"

namespace selfdoc {

struct Document {
    std::string file;                // as messages name it
    std::vector<std::uint8_t> lines; // each ended by CR LF
    // The file as its author counts it: its bytes, and its lines (a last
    // line without a line end counts).
    std::size_t input_bytes = 0;
    std::size_t input_lines = 0;
    // How an ambiguous encoding was read; what laying the input out met,
    // at the lines of the input.
    Findings findings;
};

// path: a file, or "-" for the standard input. A file of more than
// read_limit bytes is read no further and refused as too large. format
// says how the input becomes markup (automatic: as its name and bytes show).
Result<Document> load_document(const std::string& path, InputFormat format, Encoding encoding,
                               std::size_t read_limit);

// A title given on the command line, transcoded like the text: at most 78
// characters, no control character typed, glyphs of low bytes welcome.
// The error names the file "--title".
Result<std::vector<std::uint8_t>> make_title(const std::string& text, Encoding encoding);

} // namespace selfdoc

// An author's document made ready for the block: read, decoded, given a
// glyph for every character, read as its format, its tabs expanded and its
// lines wrapped if asked, and cut into CR LF lines, with errors that say
// where and warnings for what was changed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "maker/base/result.h"
#include "maker/codec/block_format.h"
#include "maker/pipeline/encoding.h"
#include "maker/pipeline/findings.h"
#include "maker/pipeline/input_formats.h"

namespace selfdoc {

// How a document is read, as pack, check and preview take it.
struct DocumentOptions {
    std::string input;                // a path, or "-" for the standard input
    std::optional<std::string> title; // UTF-8; by default made from the input's name
    Encoding encoding = Encoding::automatic;
    InputFormat from = InputFormat::automatic;
    // The columns between tab stops; none keeps a tab as its glyph.
    std::optional<std::size_t> tab_width = 8;
    // The most columns of a line, longer ones wrapped; none leaves them.
    std::optional<std::size_t> wrap_width;
    std::optional<std::string> lang; // an HTML page's language tag (pack --lang)
    // The layout --layout forces; by default the classic one when the
    // document fits it, else the large one where the program has it.
    std::optional<BlockLayout> layout;
};

struct Document {
    std::string file;                // as messages name it
    std::vector<std::uint8_t> lines; // each ended by CR LF
    // The file as its author counts it: its bytes, and its lines (a last
    // line without a line end counts).
    std::size_t input_bytes = 0;
    std::size_t input_lines = 0;
    Findings findings; // what reading it chose and changed
};

// The document in bytes, read as options say (options.input aside); errors
// and findings name file.
Result<Document> read_document(std::span<const std::uint8_t> bytes, const DocumentOptions& options,
                               const std::string& file);

// options.input: a file, or "-" for the standard input. A file of more than
// read_limit bytes is read no further and refused as too large.
Result<Document> load_document(const DocumentOptions& options, std::size_t read_limit);

// A title given on the command line, UTF-8 whatever the document's
// encoding, each character without a glyph given its nearest form (said in
// findings, about "--title"), centred in the title row: at most 78
// characters, no control character typed, glyphs of low bytes welcome. The
// error names the file "--title".
Result<std::vector<std::uint8_t>> make_title(const std::string& text, Findings& findings);

} // namespace selfdoc

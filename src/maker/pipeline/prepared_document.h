// A document turned into the segment image of a program: its title and
// text read, its size held against the program's room before anything else
// is looked at, its markup checked, its block built.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maker/base/result.h"
#include "maker/codec/block_builder.h"
#include "maker/pipeline/encoding.h"
#include "maker/pipeline/findings.h"

namespace selfdoc {

struct DocumentOptions {
    std::string input;                // a path, or "-" for the standard input
    std::optional<std::string> title; // by default made from the input's name
    Encoding encoding = Encoding::automatic;
    std::optional<std::string> lang; // an HTML page's language tag (pack --lang)
    // The layout --layout forces; by default the classic one when the
    // document fits it, else the large one where the program has it.
    std::optional<BlockLayout> layout;
};

struct PreparedDocument {
    std::string file; // as messages name the input
    Findings findings;
    BlockLayout layout = BlockLayout::classic;
    std::unique_ptr<SegmentImage> image;   // the classic layout's segment
    std::vector<std::uint8_t> large_image; // the large layout's, up to its block's end
};

// layout: where the program keeps the title row and the block, which says
// the room. large: whether the program has the large layout too.
// read_limit: the most bytes any document input can need.
Result<PreparedDocument> prepare_document(const DocumentOptions& options, SegmentLayout layout, bool large,
                                          std::size_t read_limit);

// The title row a document gets when none is given: its file name, centred.
std::string default_title(const std::string& input);

} // namespace selfdoc

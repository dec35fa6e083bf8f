// A document turned into the segment image of a program: its title and
// text read, its size held against the program's room before anything it
// found is said, its markup checked, its block built.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "maker/base/result.h"
#include "maker/codec/block_builder.h"
#include "maker/pipeline/document_source.h"
#include "maker/pipeline/findings.h"

namespace selfdoc {

struct PreparedDocument {
    std::string file; // as messages name the input
    Findings findings;
    std::unique_ptr<SegmentImage> image;
};

// layout: where the program keeps the title row and the block, which says
// the room. read_limit: the most bytes any document input can need.
// found_too_large: where what the checks find goes when the document is
// too large for the room (and was read whole), for a report of every
// problem; none when not wanted.
Result<PreparedDocument> prepare_document(const DocumentOptions& options, SegmentLayout layout,
                                          std::size_t read_limit, Findings* found_too_large = nullptr);

// The title row a document gets when none is given: its file name, centred.
std::string default_title(const std::string& input);

} // namespace selfdoc

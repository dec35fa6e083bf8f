// mkselfdoc's work on documents and packed viewers, behind its commands.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "builder/block_builder.h"
#include "maker/document_source.h"
#include "maker/encoding.h"
#include "maker/html_page.h"
#include "maker/lint.h"

namespace selfdoc {

struct DocumentOptions {
    std::string input;                // a path, or "-" for the standard input
    std::optional<std::string> title; // by default made from the input's name
    Encoding encoding = Encoding::automatic;
    SegmentLayout layout{}; // where the viewer keeps title row and block
};

// A document turned into a segment image, with what the checks found.
struct PreparedDocument {
    bool ok = false;
    SourceError error; // when not ok
    std::vector<Finding> warnings;
    std::unique_ptr<SegmentImage> image; // when ok
};

PreparedDocument prepare_document(const DocumentOptions& options);

// A copy of viewer with its segment replaced by image, written atomically
// to output. False with the reason.
bool write_viewer(std::span<const std::uint8_t> viewer, const SegmentImage& image, const std::string& input,
                  const std::string& output, std::string& reason);

// A DOS executable of load_module (the DOS viewer, which records the
// layout image was built with) showing image, written atomically to output.
bool write_dos_viewer(std::span<const std::uint8_t> load_module, const SegmentImage& image,
                      const std::string& input, const std::string& output, std::string& reason);

// The HTML page of parts showing image, written atomically to output.
bool write_html_viewer(const PageParts& parts, const SegmentImage& image, const std::string& input,
                       const std::string& output, std::string& reason);

// The title row a document gets when none is given: its file name, centred.
std::string default_title(const std::string& input);

} // namespace selfdoc

// mkselfdoc pack: a document into a copy of the viewer.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace selfdoc {

struct PackRequest {
    std::string input;                 // a path, or "-" for the standard input
    std::string output;
    std::optional<std::string> title;  // the title row; by default made from the input's name
    std::span<const std::uint8_t> viewer;  // the viewer executable to copy
};

struct PackOutcome {
    bool ok = false;
    std::string file;    // the file the error is about
    std::string reason;
};

PackOutcome pack_document(const PackRequest& request);

// The title row a document gets when none is given: its file name, centred.
std::string default_title(const std::string& input);

}  // namespace selfdoc

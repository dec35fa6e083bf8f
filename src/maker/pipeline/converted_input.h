// A document's input made the viewer's markup, before it is transcoded:
// selfdoc text as it stands, terminal text and Markdown laid out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "maker/pipeline/encoding.h"
#include "maker/pipeline/findings.h"
#include "maker/pipeline/input_format.h"

namespace selfdoc {

struct ConvertedInput {
    std::vector<std::uint8_t> text; // lines ended by LF
    Encoding encoding = Encoding::automatic; // how text is to be transcoded
};

// format: resolved (not automatic). encoding: the one asked for. Markdown
// is read as UTF-8 when it is UTF-8 or said to be, else as code page 437,
// and comes out as UTF-8; terminal text keeps its encoding.
ConvertedInput convert_input(std::span<const std::uint8_t> input, InputFormat format, Encoding encoding,
                             Findings& findings);

} // namespace selfdoc

// A packed program read from its file for unpack and info: no more of the
// file than the largest program mkselfdoc writes, read by the target whose
// programs start as it does.
#pragma once

#include <string>

#include "maker/base/result.h"
#include "maker/codec/packed_viewer.h"
#include "maker/front/targets.h"

namespace selfdoc {

// path: a file, or "-" for the standard input. Errors name the file.
Result<PackedDocument> read_packed_program(const std::string& path, const Targets& targets);

} // namespace selfdoc

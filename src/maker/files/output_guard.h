// What an output may never replace: the file being read, by whatever name,
// link or redirection it is reached, and the running mkselfdoc.
#pragma once

#include <string>
#include <string_view>

#include "maker/base/result.h"

namespace selfdoc {

// output: the path about to be written ("-" is the standard output, and is
// refused as any name when a shell opened it on the input: 1<>FILE). input:
// the path read ("-" for the standard input); input_kind says what it is in
// the refusal ("the input document").
Result<Done> refuse_overwriting(const std::string& output, const std::string& input,
                                std::string_view input_kind);

} // namespace selfdoc

// The running mkselfdoc's own file, for the messages that blame its
// installation and for the outputs that must never replace it.
#pragma once

#include <string>

namespace selfdoc {

// The path of the running program, as the system knows it; "mkselfdoc"
// where the system does not say.
std::string running_program_path();

} // namespace selfdoc

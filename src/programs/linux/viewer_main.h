// The Linux viewer's one entry, whatever started it.
#pragma once

namespace selfdoc {

// Runs the viewer on the controlling terminal, for the program started as
// program (its argv[0], or nullptr); the exit status.
int viewer_main(const char* program, char* const* environment);

} // namespace selfdoc

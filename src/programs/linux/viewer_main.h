// The Linux viewer's one entry, whatever started it.
#pragma once

namespace selfdoc {

// Runs the viewer on the controlling terminal; the exit status.
int viewer_main(char* const* environment);

} // namespace selfdoc

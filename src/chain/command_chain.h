// The spine of the viewer: start-up, the command chain with its re-entry
// points, and the one place keys come in. The chain runs from a re-entry
// point up to its next key wait and returns; each key then carries it on,
// as a command or into the open prompt's field. A console that waits for
// keys runs it with run_viewer; one that is handed keys calls press_key.
#pragma once

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

// Applies a colour code that stands at the document's very first byte.
void restart_view(Viewer& viewer);
// Runs the chain from the given point up to its next key wait.
void run_chain(Viewer& viewer, ResumeAt point);
// top_line := 0, then the chain from restart_view: the first screen.
void start_viewer(Viewer& viewer);
// Carries out one key. False once the viewer has quit.
bool press_key(Viewer& viewer, Key key);
// Whether the viewer still waits for keys.
[[nodiscard]] bool viewer_running(const Viewer& viewer);
// Reads keys from the console and carries them out until the viewer quits
// or the console says no key will come again.
void read_keys(Viewer& viewer);
// The viewer from start to quit: start_viewer, then read_keys.
void run_viewer(Viewer& viewer);

} // namespace selfdoc

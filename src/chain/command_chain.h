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
template <typename Words> void restart_view(BasicViewer<Words>& viewer);
// Runs the chain from the given point up to its next key wait.
template <typename Words> void run_chain(BasicViewer<Words>& viewer, ResumeAt point);
// top_line := 0, then the chain from restart_view: the first screen. The
// large layout's go-to-line field takes its places for the document first.
template <typename Words> void start_viewer(BasicViewer<Words>& viewer);
// Carries out one key. False once the viewer has quit.
template <typename Words> bool press_key(BasicViewer<Words>& viewer, Key key);
// Whether the viewer still waits for keys.
template <typename Words> [[nodiscard]] bool viewer_running(const BasicViewer<Words>& viewer);
// Reads keys from the console and carries them out until the viewer quits
// or the console says no key will come again.
template <typename Words> void read_keys(BasicViewer<Words>& viewer);
// The viewer from start to quit: start_viewer, then read_keys.
template <typename Words> void run_viewer(BasicViewer<Words>& viewer);

} // namespace selfdoc

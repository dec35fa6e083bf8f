// A print job for the system's spooler: its lp command, run in a session of
// its own with no terminal, reads the job on its standard input.
#pragma once

#include "state/console.h"

namespace selfdoc {

struct SpoolerJob {
    int fd = -1;  // the write end of lp's standard input, non-blocking
    int pid = -1; // lp, also the id of its session and process group
    // Every byte of the job went into lp's input.
    bool whole = false;
};

// Starts lp, found on PATH. Why it could not start, or none.
FileTrouble start_spooler_job(SpoolerJob& job);
// Hands the job over: waits until lp has read all of its input, then ends
// the input and waits a bounded time to learn how lp ended. An lp that has
// the whole job is never stopped: one still busy is left to finish on its
// own. Only one that stops reading first (stalled_ms without taking a
// byte), or a job not written whole, is stopped. Why the job failed, or
// none.
FileTrouble finish_spooler_job(SpoolerJob& job, int stalled_ms);
// Whether the lp of a job handed over is still at work; one that has
// ended since is reaped and its job made free.
bool spooler_job_left_running(SpoolerJob& job);

} // namespace selfdoc

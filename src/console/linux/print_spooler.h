// A print job for the system's spooler: its lp command, run in a session of
// its own with no terminal, reads the job on its standard input.
#pragma once

namespace selfdoc {

struct SpoolerJob {
    int fd = -1;  // the write end of lp's standard input, non-blocking
    int pid = -1; // lp, also the id of its session and process group
};

// Starts lp, found on PATH. False when there is none or it cannot start.
bool start_spooler_job(SpoolerJob& job);
// Ends the input and waits a bounded time for lp to finish; stops it when
// it hangs. Leaves no child behind.
void finish_spooler_job(SpoolerJob& job);

} // namespace selfdoc

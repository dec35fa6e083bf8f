// Where a command handler resumes the command chain. Each point runs every
// step after it up to the next key wait; leave ends the chain.
#pragma once

#include <stdint.h>

namespace selfdoc {

enum class ResumeAt : uint8_t {
    restart_view,  // apply a colour code at the document's first byte, then redraw_all
    redraw_all,    // clear the window, title row, page, then redraw_status
    redraw_status, // status row, then await_command
    await_command, // the next key starts a command
    await_field,   // the next key goes to the prompt's field
    leave,         // out of the chain: the viewer has quit
};

} // namespace selfdoc

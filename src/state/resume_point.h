// Where a command handler resumes the command chain. Each point runs every
// step after it; leave ends the chain.
#pragma once

#include <cstdint>

namespace selfdoc {

enum class ResumeAt : std::uint8_t {
    restart_view,  // apply a colour code at the document's first byte, then redraw_all
    redraw_all,    // clear the window, title row, page, then redraw_status
    redraw_status, // status row, then await_command
    await_command, // read a key and start its handler
    leave,         // out of the chain, back to the program entry
};

} // namespace selfdoc

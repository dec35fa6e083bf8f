#include "console/windows/control_events.h"

#include "console/windows/console_records.h"

namespace selfdoc {

ControlAction control_action(uint32_t event)
{
    switch (event) {
    case control_event::ctrl_c:
        return ControlAction::type_ctrl_c;
    case control_event::ctrl_break:
    case control_event::close:
    case control_event::logoff:
    case control_event::shutdown:
        return ControlAction::leave;
    default:
        return ControlAction::pass_on;
    }
}

} // namespace selfdoc

#include "core/commands_pending.h"

namespace selfdoc {

ResumeAt print_document(Viewer& /*viewer*/, std::uint8_t /*mark*/) { return ResumeAt::await_command; }
ResumeAt find_text(Viewer& /*viewer*/, std::uint8_t /*mark*/) { return ResumeAt::await_command; }
ResumeAt continue_find(Viewer& /*viewer*/, std::uint8_t /*mark*/) { return ResumeAt::await_command; }
ResumeAt goto_line(Viewer& /*viewer*/, std::uint8_t /*mark*/) { return ResumeAt::await_command; }
ResumeAt jump_to_mark(Viewer& /*viewer*/, std::uint8_t /*mark*/) { return ResumeAt::await_command; }

}  // namespace selfdoc

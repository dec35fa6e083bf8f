// The prompting commands and the jump marks. Until they are built, their
// keys are dropped like keys that are no command.
#pragma once

#include <cstdint>

#include "core/resume_point.h"
#include "core/viewer.h"

namespace selfdoc {

ResumeAt print_document(Viewer& viewer, std::uint8_t mark);
ResumeAt find_text(Viewer& viewer, std::uint8_t mark);
ResumeAt continue_find(Viewer& viewer, std::uint8_t mark);
ResumeAt goto_line(Viewer& viewer, std::uint8_t mark);
ResumeAt jump_to_mark(Viewer& viewer, std::uint8_t mark);

}  // namespace selfdoc

// T: writes the whole document, byte for byte as stored, to the device or
// file whose name the reader types.
#pragma once

#include "rules/fixed_array.h"
#include <stdint.h>

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

inline constexpr size_t print_prompt_size = 118;
// For DOS string output, ended by a dollar sign.
extern const FixedArray<uint8_t, print_prompt_size> print_prompt;
inline constexpr uint8_t print_prompt_row = 2;

ResumeAt print_document(Viewer& viewer);

} // namespace selfdoc

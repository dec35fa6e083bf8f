// The DOS device names that print reaches instead of a file.
#pragma once

#include <stdint.h>

namespace selfdoc {

enum class DosDevice : uint8_t { none, null_device, printer_1, printer_2 };

// NUL, LPT1, PRN (the first printer) and LPT2, in any case, with or
// without one trailing colon; none for every other name.
[[nodiscard]] DosDevice dos_device_named(const char* name);

} // namespace selfdoc

// The DOS device names that print reaches instead of a file.
#pragma once

namespace selfdoc {

enum class DosDevice { none, null_device, printer_1, printer_2 };

// NUL, LPT1, PRN (the first printer) and LPT2, in any case, with or
// without one trailing colon; none for every other name.
DosDevice dos_device_named(const char* name);

} // namespace selfdoc

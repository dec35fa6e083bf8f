// A whole 80 x 25 screen as text, for golden files: the characters (bytes
// outside printable ASCII as '.', listed with their values below), the
// attributes as hex pairs, and the cursor.
#pragma once

#include <string>

#include "console/video/pc_screen.h"

namespace selfdoc::test {

std::string dump_screen(const PcScreen& screen);

// Compares the screen with tests/screen/golden/NAME.txt; with the
// environment variable SELFDOC_UPDATE_GOLDEN set, writes the file instead.
// Returns an empty string on a match, else a description of the mismatch.
std::string compare_with_golden(const PcScreen& screen, const std::string& name);

} // namespace selfdoc::test

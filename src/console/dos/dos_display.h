// The screen a DOS program starts on: an 80 x 25 text mode, and bright
// backgrounds where the adapter can show them. Real-mode code: built only
// by the DOS build.
#pragma once

namespace selfdoc {

// Leaves an 80 x 25 text mode (2, 3 or 7) as it is and sets mode 3, or 7
// on a monochrome adapter, in place of any other; then, on an EGA or VGA,
// makes attribute bit 7 a bright background instead of blinking. Neither
// is given back at the way out, so the last view stays as it was drawn.
void prepare_display();

} // namespace selfdoc

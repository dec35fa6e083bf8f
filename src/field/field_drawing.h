// A field on the screen, drawn in the field attribute from its first cell.
#pragma once

#include <stdint.h>

#include "state/console.h"
#include "state/input_field.h"

namespace selfdoc {

// Draws the field with its first cell at the cursor: capacity blanks, then
// the text up to its first NUL or CR; the cursor ends where it was.
void show_field(Console& console, const FieldView& field);
// Redraws the field from its first cell, the cursor standing at index; the
// cursor ends where it was.
void redraw_field(Console& console, const FieldView& field, uint8_t index);

} // namespace selfdoc

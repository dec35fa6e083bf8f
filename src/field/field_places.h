// Drawing a field and the operations that change its places.
#pragma once

#include <cstdint>

#include "state/console.h"
#include "state/input_field.h"

namespace selfdoc {

// Draws the field with its first cell at the cursor: capacity blanks, then
// the text up to its first NUL or CR; the cursor ends where it was.
void show_field(Console& console, const FieldView& field);
// Every text place := NUL; the spare places and the screen stay.
void clear_field(FieldView& field);
// Redraws the field from its first cell, the cursor standing at index.
void redraw_field(Console& console, const FieldView& field, std::uint8_t index);
// Moves places index to capacity - 2 one place right (index < capacity);
// the last text place's character is lost. Redraws the field.
void field_open_gap(Console& console, FieldView& field, std::uint8_t index);
// Removes the character at index, the rest close up and the last text
// place takes the first spare place's value; from index capacity on
// nothing moves. Redraws the field.
void field_delete_at(Console& console, FieldView& field, std::uint8_t index);

} // namespace selfdoc

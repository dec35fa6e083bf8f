// The operations that change a field's places. They draw nothing: the
// editor's step says what the screen needs.
#pragma once

#include <stdint.h>

#include "state/input_field.h"

namespace selfdoc {

// Every text place := NUL; the spare places stay.
void clear_field(FieldView& field);
// Moves places index to capacity - 2 one place right (index < capacity);
// the last text place's character is lost, place index keeps its own.
void field_open_gap(FieldView& field, uint8_t index);
// Removes the character at index, the rest close up and the last text
// place takes the first spare place's value; from index capacity on
// nothing moves.
void field_delete_at(FieldView& field, uint8_t index);

} // namespace selfdoc

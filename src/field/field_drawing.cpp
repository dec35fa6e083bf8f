#include "field/field_drawing.h"

#include "state/viewer.h"

namespace selfdoc {

void show_field(Console& console, const FieldView& field)
{
    const CursorPosition first = console.read_cursor();
    const uint8_t capacity = field.capacity();
    console.write_char_attr(byte_space, field_attr, capacity);
    for (uint8_t index = 0; index < capacity; ++index) {
        const uint8_t character = field.place(index);
        if (character == byte_nul || character == byte_cr)
            break;
        console.set_cursor(first.row, static_cast<uint8_t>(first.column + index));
        console.write_char_attr(character, field_attr, 1);
    }
    console.set_cursor(first.row, first.column);
}

void redraw_field(Console& console, const FieldView& field, uint8_t index)
{
    const CursorPosition cursor = console.read_cursor();
    console.set_cursor(cursor.row, static_cast<uint8_t>(cursor.column - index));
    show_field(console, field);
    console.set_cursor(cursor.row, cursor.column);
}

} // namespace selfdoc

#include "field/field_places.h"

#include "state/viewer.h"

namespace selfdoc {

void show_field(Console& console, const FieldView& field)
{
    const CursorPosition first = console.read_cursor();
    const std::uint8_t capacity = field.capacity();
    console.write_char_attr(byte_space, field_attr, capacity);
    for (std::uint8_t index = 0; index < capacity; ++index) {
        const std::uint8_t character = field.place(index);
        if (character == byte_nul || character == byte_cr)
            break;
        console.set_cursor(first.row, static_cast<std::uint8_t>(first.column + index));
        console.write_char_attr(character, field_attr, 1);
    }
    console.set_cursor(first.row, first.column);
}

void clear_field(FieldView& field)
{
    for (std::uint8_t index = 0; index < field.capacity(); ++index)
        field.set_place(index, byte_nul);
}

void redraw_field(Console& console, const FieldView& field, std::uint8_t index)
{
    const CursorPosition cursor = console.read_cursor();
    console.set_cursor(cursor.row, static_cast<std::uint8_t>(cursor.column - index));
    show_field(console, field);
    console.set_cursor(cursor.row, cursor.column);
}

void field_open_gap(Console& console, FieldView& field, std::uint8_t index)
{
    for (int place = field.capacity() - 1; place > index; --place)
        field.set_place(place, field.place(place - 1));
    redraw_field(console, field, index);
}

void field_delete_at(Console& console, FieldView& field, std::uint8_t index)
{
    for (int place = index; place < field.capacity(); ++place)
        field.set_place(place, field.place(place + 1));
    redraw_field(console, field, index);
}

} // namespace selfdoc

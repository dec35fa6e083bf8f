#include "field/field_places.h"

namespace selfdoc {

void clear_field(FieldView& field)
{
    for (uint8_t index = 0; index < field.capacity(); ++index)
        field.set_place(index, byte_nul);
}

void field_open_gap(FieldView& field, uint8_t index)
{
    for (int place = field.capacity() - 1; place > index; --place)
        field.set_place(place, field.place(place - 1));
}

void field_delete_at(FieldView& field, uint8_t index)
{
    for (int place = index; place < field.capacity(); ++place)
        field.set_place(place, field.place(place + 1));
}

} // namespace selfdoc

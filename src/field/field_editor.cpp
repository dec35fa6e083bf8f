#include "field/field_editor.h"

#include "field/field_drawing.h"
#include "field/field_places.h"

namespace selfdoc {

namespace {

constexpr int8_t last_control_character = 0x1B;

// The characters a field takes: 0x1C to 0x7F, read as a signed byte.
bool typable(uint8_t character)
{
    return static_cast<int8_t>(character) > last_control_character;
}

// The edit as the rules see it: the record, the shared mode, the index.
struct EditState {
    FieldView& field;
    uint8_t& insert_mode;
    uint8_t& index;
};

FieldStep escape(EditState& edit)
{
    clear_field(edit.field);
    return FieldStep{.done = true, .ended_by = field_esc};
}

FieldStep enter(EditState& /*edit*/)
{
    return FieldStep{.done = true, .ended_by = field_enter};
}

FieldStep delete_key(EditState& edit)
{
    field_delete_at(edit.field, edit.index);
    return FieldStep{.redraw = true};
}

// Moving back from an empty place takes back the space to its left.
FieldStep left(EditState& edit)
{
    if (edit.index == 0)
        return {};
    const int left_place = edit.index - 1;
    if (edit.field.holds_nul(edit.index) && edit.field.place(left_place) == byte_space)
        edit.field.set_place(left_place, byte_nul);
    edit.index = static_cast<uint8_t>(left_place);
    return FieldStep{.move = true};
}

// Moving off an empty place leaves a space in it.
FieldStep right(EditState& edit)
{
    if (edit.index >= edit.field.capacity() + 1)
        return {};
    if (edit.field.holds_nul(edit.index))
        edit.field.set_place(edit.index, byte_space);
    ++edit.index;
    return FieldStep{.move = true};
}

FieldStep insert_key(EditState& edit)
{
    edit.insert_mode ^= 1;
    return {};
}

// Home and End both empty the field; the cursor stays.
FieldStep empty_field(EditState& edit)
{
    clear_field(edit.field);
    return FieldStep{.redraw = true};
}

FieldStep backspace(EditState& edit)
{
    if (edit.index == 0)
        return {};
    --edit.index;
    field_delete_at(edit.field, edit.index);
    return FieldStep{.move = true, .redraw = true};
}

// Any other key: typed when it is a character from 0x1C to 0x7F and the
// cursor is on a text place, else ignored.
FieldStep typed(EditState& edit, uint8_t character)
{
    if (edit.index >= edit.field.capacity())
        return {};
    if (!typable(character))
        return {};
    FieldStep step;
    if (edit.insert_mode == insert_mode_on) {
        field_open_gap(edit.field, edit.index);
        step.redraw_first = true;
    }
    edit.field.set_place(edit.index, character);
    ++edit.index;
    step.typed = character;
    step.move = true;
    return step;
}

enum class KeyTest : uint8_t { character, scan };

struct KeyRow {
    KeyTest test;
    uint8_t value;
    FieldStep (*act)(EditState& edit);
};

// Tested in this order; the first row that matches decides. Enter and Esc
// are told by their character, the editing keys by their scan code, so a
// keypad key acts as its editing key whatever it types.
constexpr KeyRow key_rows[] = {
    {KeyTest::character, character::esc, escape},
    {KeyTest::character, character::enter, enter},
    {KeyTest::scan, scan::del, delete_key},
    {KeyTest::scan, scan::left, left},
    {KeyTest::scan, scan::right, right},
    {KeyTest::scan, scan::insert, insert_key},
    {KeyTest::scan, scan::home, empty_field},
    {KeyTest::scan, scan::end, empty_field},
    {KeyTest::character, character::backspace, backspace},
};

bool row_matches(const KeyRow& row, Key key)
{
    return (row.test == KeyTest::character ? key.character : key.scan) == row.value;
}

} // namespace

FieldStep field_step(FieldView& field, uint8_t& insert_mode, uint8_t& index, Key key)
{
    EditState edit{field, insert_mode, index};
    for (const KeyRow& row : key_rows) {
        if (row_matches(row, key))
            return row.act(edit);
    }
    return typed(edit, key.character);
}

bool field_uses_key(Key key)
{
    for (const KeyRow& row : key_rows) {
        if (row_matches(row, key))
            return true;
    }
    return typable(key.character);
}

void begin_field_edit(Console& console, FieldEdit& edit, FieldView field)
{
    const CursorPosition first = console.read_cursor();
    edit = FieldEdit{field, first.row, first.column, 0};
    show_field(console, edit.field);
}

FieldStep take_field_key(Console& console, FieldEdit& edit, uint8_t& insert_mode, Key key)
{
    const uint8_t old_index = edit.index;
    const FieldStep step = field_step(edit.field, insert_mode, edit.index, key);
    if (step.redraw_first)
        redraw_field(console, edit.field, old_index);
    if (step.typed != 0)
        console.write_char_attr(step.typed, field_attr, 1);
    if (step.move)
        console.set_cursor(edit.row, static_cast<uint8_t>(edit.first_column + edit.index));
    if (step.redraw)
        redraw_field(console, edit.field, edit.index);
    return step;
}

} // namespace selfdoc

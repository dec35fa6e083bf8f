#include "field/edit_field.h"

#include <array>

#include "state/viewer.h"
#include "field/field_places.h"

namespace selfdoc {

namespace {

constexpr std::uint8_t character_backspace = 0x08;
constexpr std::int8_t last_control_character = 0x1B;

// The edit in progress: the field, where it stands and the cursor index.
struct FieldEdit {
    Console& console;
    std::uint8_t& insert_mode;
    FieldView& field;
    std::uint8_t row;
    std::uint8_t first_column;
    std::uint8_t index;

    void move_to(std::uint8_t new_index)
    {
        index = new_index;
        console.set_cursor(row, static_cast<std::uint8_t>(first_column + index));
    }
};

// Whether a key row's action ends the edit, and with what.
struct Step {
    bool done = false;
    std::uint8_t result = 0;
};

constexpr Step go_on{};

Step escape(FieldEdit& edit)
{
    clear_field(edit.field);
    return Step{true, field_esc};
}

Step enter(FieldEdit& /*edit*/)
{
    return Step{true, field_enter};
}

Step delete_key(FieldEdit& edit)
{
    field_delete_at(edit.console, edit.field, edit.index);
    return go_on;
}

// Moving back from an empty place takes back the space to its left.
Step left(FieldEdit& edit)
{
    if (edit.index == 0)
        return go_on;
    const int left_place = edit.index - 1;
    if (edit.field.holds_nul(edit.index) && edit.field.place(left_place) == byte_space)
        edit.field.set_place(left_place, byte_nul);
    edit.move_to(static_cast<std::uint8_t>(left_place));
    return go_on;
}

// Moving off an empty place leaves a space in it.
Step right(FieldEdit& edit)
{
    if (edit.index >= edit.field.capacity() + 1)
        return go_on;
    if (edit.field.holds_nul(edit.index))
        edit.field.set_place(edit.index, byte_space);
    edit.move_to(static_cast<std::uint8_t>(edit.index + 1));
    return go_on;
}

Step insert_key(FieldEdit& edit)
{
    edit.insert_mode ^= 1;
    return go_on;
}

// Home and End both empty the field; the cursor stays.
Step empty_field(FieldEdit& edit)
{
    clear_field(edit.field);
    redraw_field(edit.console, edit.field, edit.index);
    return go_on;
}

Step backspace(FieldEdit& edit)
{
    if (edit.index == 0)
        return go_on;
    edit.move_to(static_cast<std::uint8_t>(edit.index - 1));
    field_delete_at(edit.console, edit.field, edit.index);
    return go_on;
}

// Any other key: typed when it is a character from 0x1C to 0x7F and the
// cursor is on a text place, else ignored.
Step typed(FieldEdit& edit, std::uint8_t character)
{
    if (edit.index >= edit.field.capacity())
        return go_on;
    if (static_cast<std::int8_t>(character) <= last_control_character)
        return go_on;
    if (edit.insert_mode == insert_mode_on)
        field_open_gap(edit.console, edit.field, edit.index);
    edit.field.set_place(edit.index, character);
    edit.console.write_char_attr(character, field_attr, 1);
    edit.move_to(static_cast<std::uint8_t>(edit.index + 1));
    return go_on;
}

enum class KeyTest : std::uint8_t { character, scan };

struct KeyRow {
    KeyTest test;
    std::uint8_t value;
    Step (*act)(FieldEdit& edit);
};

// Tested in this order; the first row that matches decides.
constexpr std::array<KeyRow, 9> key_rows{{
    {KeyTest::character, 0x1B, escape},
    {KeyTest::character, 0x0D, enter},
    {KeyTest::scan, 0x53, delete_key},
    {KeyTest::scan, 0x4B, left},
    {KeyTest::scan, 0x4D, right},
    {KeyTest::scan, 0x52, insert_key},
    {KeyTest::scan, 0x47, empty_field}, // Home
    {KeyTest::scan, 0x4F, empty_field}, // End
    {KeyTest::character, character_backspace, backspace},
}};

bool row_matches(const KeyRow& row, Key key)
{
    return (row.test == KeyTest::character ? key.character : key.scan) == row.value;
}

Step take_key(FieldEdit& edit, Key key)
{
    for (const KeyRow& row : key_rows) {
        if (row_matches(row, key))
            return row.act(edit);
    }
    return typed(edit, key.character);
}

} // namespace

std::uint8_t edit_field(Console& console, std::uint8_t& insert_mode, FieldView field)
{
    const CursorPosition first = console.read_cursor();
    show_field(console, field);
    FieldEdit edit{console, insert_mode, field, first.row, first.column, 0};
    for (;;) {
        const KeyRead read = console.read_key();
        if (read.ended)
            return field_ended;
        const Step step = take_key(edit, read.key);
        if (step.done)
            return step.result;
    }
}

} // namespace selfdoc

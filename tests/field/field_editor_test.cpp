#include "field/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/memory/memory_pc.h"
#include "field/field_drawing.h"
#include "support/screen_dump.h"

namespace selfdoc {
namespace {

namespace key {
constexpr Key enter{0x1C, 0x0D};
constexpr Key esc{0x01, 0x1B};
constexpr Key del{0x53, 0};
constexpr Key left{0x4B, 0};
constexpr Key right{0x4D, 0};
constexpr Key ins{0x52, 0};
constexpr Key home{0x47, 0};
constexpr Key end{0x4F, 0};
constexpr Key backspace{0x0E, 0x08};
constexpr Key ctrl_h{0x23, 0x08};
constexpr Key ctrl_m{0x32, 0x0D};
constexpr Key ctrl_bracket{0x1A, 0x1B};
constexpr Key ctrl_backspace{0x0E, 0x7F};
constexpr Key ctrl_backslash{0x2B, 0x1C};
constexpr Key ctrl_a{0x1E, 0x01};
constexpr Key tab{0x0F, 0x09};
constexpr Key f1{0x3B, 0};
constexpr Key alt_x{0x2D, 0};
constexpr Key e_acute{0x12, 0xE9};
// The keypad with Num Lock on: editing scan codes carrying digits.
constexpr Key pad_7{0x47, '7'};
constexpr Key pad_4{0x4B, '4'};
constexpr Key pad_6{0x4D, '6'};
constexpr Key pad_1{0x4F, '1'};
constexpr Key pad_0{0x52, '0'};
constexpr Key pad_point{0x53, '.'};
constexpr Key pad_2{0x50, '2'};
constexpr Key pad_minus{0x4A, '-'};
} // namespace key

// A key that types c; its scan code is none of the editing keys'.
constexpr Key typed(char c)
{
    return Key{0x10, static_cast<std::uint8_t>(c)};
}

std::vector<Key> typed_text(const std::string& text)
{
    std::vector<Key> keys;
    for (const char c : text)
        keys.push_back(typed(c));
    return keys;
}

std::vector<Key> repeat(Key k, int times)
{
    return std::vector<Key>(static_cast<std::size_t>(times), k);
}

std::vector<Key> join(std::initializer_list<std::vector<Key>> parts)
{
    std::vector<Key> keys;
    for (const auto& part : parts)
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// The record as text: the text places with trailing NULs dropped, a bar,
// then every spare place; NUL shows as '_'.
template <std::uint8_t C, std::uint8_t S> std::string record_text(const InputField<C, S>& field)
{
    auto shown = [](std::uint8_t b) { return b == 0 ? '_' : static_cast<char>(b); };
    std::string text;
    for (std::size_t i = 0; i < C; ++i)
        text.push_back(shown(field.places[i]));
    text.erase(text.find_last_not_of('_') + 1);
    text.push_back('|');
    for (std::size_t i = C; i < C + S; ++i)
        text.push_back(shown(field.places[i]));
    return text;
}

// Sets a record from the same notation ('_' for NUL, spare places after
// the bar; places not named hold NUL).
template <std::uint8_t C, std::uint8_t S> void set_record(InputField<C, S>& field, const std::string& text)
{
    field.places.fill(0);
    const std::size_t bar = text.find('|');
    const std::string head = text.substr(0, bar);
    for (std::size_t i = 0; i < head.size(); ++i)
        field.places[i] = head[i] == '_' ? 0 : static_cast<std::uint8_t>(head[i]);
    if (bar == std::string::npos)
        return;
    const std::string spare = text.substr(bar + 1);
    for (std::size_t i = 0; i < spare.size(); ++i)
        field.places[C + i] = spare[i] == '_' ? 0 : static_cast<std::uint8_t>(spare[i]);
}

struct Edit {
    std::uint8_t result = 0; // field_enter, field_esc, or 0 when the keys ran out first
    int index = 0;           // the cursor's column less the first cell's
};

constexpr std::uint8_t field_row = 24;
constexpr std::uint8_t field_column = 19;

// The rules alone: the keys into the step function, no console.
template <std::uint8_t C, std::uint8_t S>
Edit step_through(InputField<C, S>& record, std::uint8_t& insert_mode, const std::vector<Key>& keys)
{
    FieldView field(record);
    std::uint8_t index = 0;
    for (const Key key : keys) {
        const FieldStep step = field_step(field, insert_mode, index, key);
        if (step.done)
            return Edit{step.ended_by, index};
    }
    return Edit{0, index};
}

// The edit on the in-memory PC: started at the cursor, the keys taken one
// by one as the chain takes them.
class FieldEditor : public ::testing::Test {
protected:
    template <std::uint8_t C, std::uint8_t S>
    Edit edit(InputField<C, S>& field, const std::vector<Key>& keys, std::uint8_t column = field_column)
    {
        pc.set_cursor(field_row, column);
        FieldEdit state;
        begin_field_edit(pc, state, field);
        Edit result;
        for (const Key key : keys) {
            const FieldStep step = take_field_key(pc, state, insert_mode, key);
            if (step.done) {
                result.result = step.ended_by;
                break;
            }
        }
        result.index = pc.read_cursor().column - column;
        EXPECT_EQ(pc.read_cursor().row, field_row);
        EXPECT_EQ(result.index, state.index);
        return result;
    }

    // The field's cells as drawn, capacity cells from the first.
    std::string cells(int first, int count) const
    {
        std::string text;
        for (int column = first; column < first + count; ++column)
            text.push_back(static_cast<char>(pc.screen().cell(field_row, column).character));
        return text;
    }

    MemoryPc pc;
    std::uint8_t insert_mode = overwrite_mode;
};

struct LineCase {
    const char* what;
    const char* before;
    std::uint8_t mode;
    std::vector<Key> keys;
    const char* after;
    int index;
};

// The four-place field of go to line exercises every rule near its ends.
TEST(FieldStep, KeyRulesOnTheLineField)
{
    const LineCase cases[] = {
        {"overwrite replaces from the left", "12|_", 0, {typed('5')}, "52|_", 1},
        {"insert opens a gap", "12|_", 1, {typed('5')}, "512|_", 1},
        {"a fifth digit is ignored", "|_", 0, typed_text("12345"), "1234|_", 4},
        {"insert in a full field loses the last", "1234|_", 1, {typed('9')}, "9123|_", 1},
        {"Right puts spaces up to the spare place", "12|_", 0, repeat(key::right, 5), "12  | ", 5},
        {"a sixth Right does nothing", "12|_", 0, repeat(key::right, 6), "12  | ", 5},
        {"Lefts back from outside the record only move", "12|_", 0,
         join({repeat(key::right, 5), repeat(key::left, 5)}), "12  | ", 0},
        {"Left at place 0 does nothing", "12|_", 0, {key::left}, "12|_", 0},
        {"Left from an empty place takes back a space", "1|_", 0,
         join({repeat(key::right, 3), repeat(key::left, 2)}), "1|_", 1},
        {"a typed trailing space is taken back the same way", "|_", 0, join({typed_text("7 "), {key::left}}),
         "7|_", 1},
        {"text after Right beyond the end is joined by spaces", "1|_", 0,
         join({repeat(key::right, 2), {typed('2')}}), "1 2|_", 3},
        {"Del closes up", "1234|_", 0, {key::right, key::del}, "134|_", 1},
        {"Del takes in the spare place's space", "1234|_", 0,
         join({repeat(key::right, 5), repeat(key::left, 2), {key::del}}), "123 | ", 3},
        {"Del outside the text places moves nothing", "1234|_", 0, join({repeat(key::right, 4), {key::del}}),
         "1234|_", 4},
        {"Backspace deletes left of the cursor", "1234|_", 0, join({repeat(key::right, 2), {key::backspace}}),
         "134|_", 1},
        {"Backspace at place 0 does nothing", "12|_", 0, {key::backspace}, "12|_", 0},
        {"Backspace at capacity + 1 only moves, the next takes the space in", "1234|_", 0,
         join({repeat(key::right, 5), repeat(key::backspace, 2)}), "123 | ", 3},
        {"Backspace keeps a space that Left would take back", "1|_", 0,
         join({repeat(key::right, 3), {key::backspace}}), "1 |_", 2},
        {"Home at place 3 empties, the next character goes behind NULs", "1234|_", 0,
         join({repeat(key::right, 3), {key::home, typed('8')}}), "___8|_", 4},
        {"End empties like Home", "1234|_", 0, {key::end}, "|_", 0},
        {"Ins flips the mode for the next character", "12|_", 0, {key::ins, typed('5')}, "512|_", 1},
        {"Ins twice is overwrite again", "12|_", 1, {key::ins, typed('5')}, "52|_", 1},
        {"keypad editing keys act by scan code",
         "12|_",
         0,
         {key::pad_6, key::pad_point, key::pad_4, key::pad_0, key::pad_2},
         "21|_",
         1},
        {"keypad 7 and 1 empty the field", "12|_", 0, {key::pad_7}, "|_", 0},
        {"keypad 1 too", "12|_", 0, {key::pad_1}, "|_", 0},
        {"keypad minus types", "|_", 0, {key::pad_minus}, "-|_", 1},
        {"Ctrl+Backspace and Ctrl+\\ type their bytes",
         "|_",
         0,
         {key::ctrl_backspace, key::ctrl_backslash},
         "\x7F\x1C|_",
         2},
        {"Tab, Ctrl letters, function keys, Alt and high bytes are ignored",
         "|_",
         0,
         {key::tab, key::ctrl_a, key::f1, key::alt_x, key::e_acute},
         "|_",
         0},
        {"Ctrl+H is Backspace", "12|_", 0, {key::right, key::ctrl_h}, "2|_", 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        LineField field;
        set_record(field, c.before);
        std::uint8_t insert_mode = c.mode;
        std::vector<Key> keys = c.keys;
        keys.push_back(key::enter);
        const Edit e = step_through(field, insert_mode, keys);
        EXPECT_EQ(e.result, field_enter);
        EXPECT_EQ(record_text(field), c.after);
        EXPECT_EQ(e.index, c.index);
    }
}

// field_uses_key says which keys the editor acts on: exactly those that
// change a field in the middle of its text, in one mode or the other, or
// end the edit.
TEST(FieldStep, TheKeysTheEditorUses)
{
    const Key keys[] = {key::enter,
                        key::esc,
                        key::del,
                        key::left,
                        key::right,
                        key::ins,
                        key::home,
                        key::end,
                        key::backspace,
                        key::ctrl_h,
                        key::ctrl_m,
                        key::ctrl_a,
                        key::ctrl_backspace,
                        key::ctrl_backslash,
                        key::tab,
                        key::f1,
                        key::alt_x,
                        key::e_acute,
                        key::pad_7,
                        key::pad_0,
                        key::pad_2,
                        key::pad_minus,
                        typed('a'),
                        typed('~'),
                        typed(' ')};
    for (const Key k : keys) {
        bool acts = false;
        for (std::uint8_t mode = 0; mode <= 1; ++mode) {
            LineField field;
            set_record(field, "1234|_");
            FieldView view(field);
            std::uint8_t insert_mode = mode;
            std::uint8_t index = 2;
            const FieldStep step = field_step(view, insert_mode, index, k);
            acts = acts || step.done || index != 2 || insert_mode != mode || record_text(field) != "1234|_";
        }
        EXPECT_EQ(field_uses_key(k), acts) << int{k.scan} << " " << int{k.character};
    }
}

TEST_F(FieldEditor, EnterAndEscAreToldByTheirCharacter)
{
    struct Case {
        Key key;
        std::uint8_t result;
        const char* after;
    };
    const Case cases[] = {
        {key::enter, field_enter, "42|_"},
        {key::ctrl_m, field_enter, "42|_"},
        {key::esc, field_esc, "|_"},
        {key::ctrl_bracket, field_esc, "|_"},
    };
    for (const Case& c : cases) {
        LineField field;
        set_record(field, "42|_");
        EXPECT_EQ(edit(field, {c.key}).result, c.result);
        EXPECT_EQ(record_text(field), c.after);
    }
}

TEST_F(FieldEditor, EscEmptiesTheRecordButLeavesTheScreen)
{
    LineField field;
    set_record(field, "42|_");
    edit(field, {key::right, key::right, key::right, key::esc});
    EXPECT_EQ(cells(field_column, 4), "42  ");
    // The next use starts blank.
    EXPECT_EQ(record_text(field), "|_");
    EXPECT_EQ(edit(field, {key::enter}).result, field_enter);
    EXPECT_EQ(cells(field_column, 4), "    ");
}

TEST_F(FieldEditor, TargetFieldsSecondSparePlaceIsInsideTheRecord)
{
    TargetField field;
    set_record(field, "AB|__");
    // Three Rights put three spaces, three Lefts take them back.
    Edit e = edit(field, join({repeat(key::right, 5), {key::enter}}), 9);
    EXPECT_EQ(record_text(field), "AB   |__");
    EXPECT_EQ(e.index, 5);
    e = edit(field, join({repeat(key::right, 5), repeat(key::left, 3), {key::enter}}), 9);
    EXPECT_EQ(record_text(field), "AB|__");
    EXPECT_EQ(e.index, 2);

    // At capacity + 1 the place under the cursor holds NUL, so Left takes
    // back the space Right put into the first spare place.
    set_record(field, std::string(64, 'x') + "|__");
    e = edit(field, join({repeat(key::right, 66), {key::left, key::enter}}), 9);
    EXPECT_EQ(record_text(field), std::string(64, 'x') + "|__");
    EXPECT_EQ(e.index, 64);
    e = edit(field, join({repeat(key::right, 66), {key::enter}}), 9);
    EXPECT_EQ(record_text(field), std::string(64, 'x') + "| _");
    EXPECT_EQ(e.index, 65);
    EXPECT_EQ(pc.read_cursor().column, 74);
}

TEST_F(FieldEditor, SearchFieldTypesIntoItsSixtyThreePlacesOnly)
{
    SearchField field;
    const Edit e = edit(field, join({typed_text(std::string(70, 'q')), {key::enter}}), 15);
    EXPECT_EQ(record_text(field), std::string(63, 'q') + "|_");
    EXPECT_EQ(e.index, 63);
    EXPECT_EQ(text_length(field), 63);
}

TEST_F(FieldEditor, ModeIsSharedAcrossFieldsAndCalls)
{
    LineField line;
    SearchField search;
    edit(line, {key::ins, key::enter});
    EXPECT_EQ(insert_mode, insert_mode_on);
    set_record(search, "BC|_");
    edit(search, {typed('A'), key::enter}, 15);
    EXPECT_EQ(record_text(search), "ABC|_");
}

// What the screen shows: the field in 0x70 over its capacity, typed
// characters at the cursor, moves drawing nothing, and the redraws up to
// the first NUL.
TEST_F(FieldEditor, DrawsInTheFieldAttribute)
{
    LineField field;
    set_record(field, "12|_");
    pc.screen().set_cell(field_row, field_column + 4, Cell{'#', 0x0F});
    edit(field, {key::end}); // the keys run out inside the edit
    EXPECT_EQ(cells(field_column, 4), "    ");
    for (int column = field_column; column < field_column + 4; ++column)
        EXPECT_EQ(pc.screen().cell(field_row, column).attribute, 0x70);
    EXPECT_EQ(pc.screen().cell(field_row, field_column + 4), (Cell{'#', 0x0F}));

    set_record(field, "12|_");
    edit(field, {key::right, key::right, key::right});
    EXPECT_EQ(cells(field_column, 4), "12  ");
    EXPECT_EQ(pc.read_cursor().column, field_column + 3);

    // Home at index 3, then a character: shown although the text is empty.
    set_record(field, "1234|_");
    edit(field, join({repeat(key::right, 3), {key::home, typed('8')}}));
    EXPECT_EQ(cells(field_column, 4), "   8");

    // A redraw shows the text only up to its first NUL.
    set_record(field, "1_34|_");
    edit(field, {key::del});
    EXPECT_EQ(record_text(field), "_34|_");
    EXPECT_EQ(cells(field_column, 4), "    ");
}

TEST(ShowField, StopsAtNulOrCarriageReturnAndKeepsTheCursor)
{
    MemoryPc pc;
    LineField field;
    set_record(field, "1\r34|_");
    pc.set_cursor(3, 10);
    show_field(pc, field);
    EXPECT_EQ(pc.screen().cell(3, 10).character, '1');
    EXPECT_EQ(pc.screen().cell(3, 11).character, ' ');
    EXPECT_EQ(pc.screen().cell(3, 12).character, ' ');
    EXPECT_EQ(pc.read_cursor().column, 10);
}

} // namespace
} // namespace selfdoc

// The one-line editor behind every prompt, as a step function: one key in,
// the record and cursor index changed and what the screen needs out. The
// chain hands it the keys; nothing here reads one.
#pragma once

#include <stdint.h>

#include "rules/scan_codes.h"
#include "state/console.h"
#include "state/input_field.h"
#include "state/viewer.h"

namespace selfdoc {

// The key that ends an edit, as the prompts see it.
inline constexpr uint8_t field_enter = character::enter;
inline constexpr uint8_t field_esc = character::esc;

// insert_mode values; Ins flips between them.
inline constexpr uint8_t overwrite_mode = 0;
inline constexpr uint8_t insert_mode_on = 1;

// What one key asks of the screen, carried out in this order: the field
// redrawn (a character typed in insert mode), the typed character written
// at the cursor, the cursor moved to the new index, the field redrawn.
struct FieldStep {
    bool done = false;    // Enter or Esc: the edit has ended
    uint8_t ended_by = 0; // field_enter or field_esc when done
    bool redraw_first = false;
    uint8_t typed = 0; // the character to write, 0 for none (0 is never typed)
    bool move = false;
    bool redraw = false;
};

// The editing rules: the key's effect on the record, the cursor index and
// insert_mode, which every field shares.
[[nodiscard]] FieldStep field_step(FieldView& field, uint8_t& insert_mode, uint8_t& index, Key key);

// Whether the editor acts on the key in some state of some field: an
// editing key, Enter, Esc, or a character it may type.
[[nodiscard]] bool field_uses_key(Key key);

// Starts an edit of field whose first cell is at the cursor: shows the
// text the record holds, the cursor on place 0.
void begin_field_edit(Console& console, FieldEdit& edit, FieldView field);
// Takes one key into the edit and shows its effect.
FieldStep take_field_key(Console& console, FieldEdit& edit, uint8_t& insert_mode, Key key);

} // namespace selfdoc

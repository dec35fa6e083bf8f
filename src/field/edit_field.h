// The one-line editor behind every prompt.
#pragma once

#include <cstdint>

#include "state/console.h"
#include "state/input_field.h"

namespace selfdoc {

// What edit_field returns: the character of the key that ended the edit,
// or field_ended when no key will ever come again.
inline constexpr std::uint8_t field_enter = 0x0D;
inline constexpr std::uint8_t field_esc = 0x1B;
inline constexpr std::uint8_t field_ended = 0x00;

// insert_mode values; Ins flips between them.
inline constexpr std::uint8_t overwrite_mode = 0;
inline constexpr std::uint8_t insert_mode_on = 1;

// Edits the field whose first cell is at the cursor until Enter or Esc.
// The text stays in the record; Esc empties it. insert_mode is shared by
// every field for the whole run.
std::uint8_t edit_field(Console& console, std::uint8_t& insert_mode, FieldView field);

} // namespace selfdoc

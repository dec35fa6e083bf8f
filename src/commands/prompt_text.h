// Prompt texts built at compile time, and their output by teletype.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "state/console.h"
#include "state/viewer.h"
#include "field/edit_field.h"

namespace selfdoc {

// A status-row prompt: CR, the words, blanks up to Size - 1 bytes, NUL.
template <std::size_t Size, std::size_t WordsSize>
constexpr std::array<std::uint8_t, Size> status_prompt(const char (&words)[WordsSize])
{
    std::array<std::uint8_t, Size> prompt{};
    std::size_t at = 0;
    prompt[at++] = 0x0D;
    for (std::size_t i = 0; i + 1 < WordsSize; ++i)
        prompt[at++] = static_cast<std::uint8_t>(words[i]);
    while (at + 1 < Size)
        prompt[at++] = ' ';
    prompt[at] = 0x00;
    return prompt;
}

// Writes text up to its NUL with teletype output.
inline void teletype_text(Console& console, const std::uint8_t* text)
{
    for (; *text != 0x00; ++text)
        console.teletype(*text);
}

// A status-row prompt: the prompt over the status row, then the field's
// edit from its column; returns what ended the edit.
inline std::uint8_t status_row_prompt(Viewer& viewer, const std::uint8_t* prompt, std::uint8_t column,
                                      FieldView field)
{
    teletype_text(viewer.console, prompt);
    viewer.console.set_cursor(status_row, column);
    return edit_field(viewer.console, viewer.insert_mode, field);
}

} // namespace selfdoc

// Prompt texts built at compile time, their output by teletype, and the
// start of a prompt's field edit.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "field/field_editor.h"
#include "rules/fixed_array.h"
#include "state/viewer.h"

namespace selfdoc {

// A status-row prompt: CR, the words, blanks up to Size - 1 bytes, NUL.
// 81 bytes make 79 characters after the CR: the cursor ends in column 79
// of the bottom row without wrapping, which would scroll the screen.
template <size_t Size, size_t WordsSize>
constexpr FixedArray<uint8_t, Size> status_prompt(const char (&words)[WordsSize])
{
    FixedArray<uint8_t, Size> prompt{};
    size_t at = 0;
    prompt[at++] = byte_cr;
    for (size_t i = 0; i + 1 < WordsSize; ++i)
        prompt[at++] = static_cast<uint8_t>(words[i]);
    while (at + 1 < Size)
        prompt[at++] = byte_space;
    prompt[at] = byte_nul;
    return prompt;
}

// Writes text up to its NUL with teletype output.
inline void teletype_text(Console& console, const uint8_t* text)
{
    for (; *text != byte_nul; ++text)
        console.teletype(*text);
}

// Starts the edit of a prompt's field at the cursor; finish runs when it
// ends. The chain then waits for the field's keys.
template <typename Words>
ResumeAt prompt_field(BasicViewer<Words>& viewer, FieldView field, PromptFinish<Words> finish)
{
    begin_field_edit(viewer.console, viewer.edit, field);
    viewer.finish = finish;
    return ResumeAt::await_field;
}

// A status-row prompt: the prompt over the status row, then the field's
// edit from its column.
template <typename Words>
ResumeAt status_row_prompt(BasicViewer<Words>& viewer, const uint8_t* prompt, uint8_t column, FieldView field,
                           PromptFinish<Words> finish)
{
    teletype_text(viewer.console, prompt);
    viewer.console.set_cursor(status_row, column);
    return prompt_field(viewer, field, finish);
}

} // namespace selfdoc

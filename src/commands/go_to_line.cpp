#include "commands/go_to_line.h"

#include "commands/prompt_text.h"
#include "field/field_editor.h"

namespace selfdoc {

const FixedArray<uint8_t, line_prompt_size> line_prompt =
    status_prompt<line_prompt_size>("Enter line number:");

namespace {

constexpr int leading_space_limit = 3;

bool is_digit(uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

} // namespace

bool read_line_number(const LineField& field, uint16_t& number)
{
    const int places = field.capacity;
    int place = 0;
    while (place < leading_space_limit && field.places[place] == byte_space)
        ++place;
    if (!is_digit(field.places[place]))
        return false;
    uint16_t value = 0;
    for (; place < places; ++place) {
        const uint8_t byte = field.places[place];
        if (byte == byte_space || byte == byte_nul)
            break;
        if (!is_digit(byte))
            return false;
        value = static_cast<uint16_t>(value * 10 + (byte - '0'));
    }
    number = value;
    return true;
}

namespace {

ResumeAt finish_goto_line(Viewer& viewer, uint8_t ended_by)
{
    uint16_t number = 0;
    if (ended_by != field_enter || viewer.line_field.places[0] == byte_nul ||
        !read_line_number(viewer.line_field, number))
        return ResumeAt::redraw_all;
    const auto line = static_cast<int16_t>(number);
    if (line > viewer.block.line_count())
        return ResumeAt::redraw_all;
    viewer.block.set_top_line(line == 0 ? 0 : static_cast<int16_t>(line - 1));
    return ResumeAt::redraw_all;
}

} // namespace

ResumeAt goto_line(Viewer& viewer)
{
    return status_row_prompt(viewer, line_prompt.data(), line_field_column, viewer.line_field,
                             finish_goto_line);
}

} // namespace selfdoc

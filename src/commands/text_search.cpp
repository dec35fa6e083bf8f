#include "commands/text_search.h"

#include "commands/line_scan.h"
#include "commands/prompt_text.h"
#include "field/edit_field.h"

namespace selfdoc {

const std::array<std::uint8_t, search_prompt_size> search_prompt =
    status_prompt<search_prompt_size>("Enter string:");

namespace {

constexpr std::uint8_t case_step = 0x20;

bool is_small_letter(std::uint8_t byte)
{
    return byte >= 'a' && byte <= 'z';
}

std::uint8_t folded(std::uint8_t byte)
{
    return is_small_letter(byte) ? static_cast<std::uint8_t>(byte - case_step) : byte;
}

// The string's characters as compared: never more than its text places.
std::uint16_t compared_length(const Viewer& viewer)
{
    const std::uint16_t capacity = viewer.search_field.capacity;
    return viewer.search_length < capacity ? viewer.search_length : capacity;
}

// Whether the rest of the string follows the first byte at position: an
// attempt. A CR on the way ends it with cr_met.
bool rest_matches(const Viewer& viewer, Address position, std::uint16_t length, bool& cr_met)
{
    for (std::uint16_t k = 1; k < length; ++k) {
        const std::uint8_t byte = viewer.block.byte(static_cast<Address>(position + k));
        if (byte == byte_cr) {
            cr_met = true;
            return false;
        }
        if (folded(byte) != viewer.search_field.places[k])
            return false;
    }
    return true;
}

// The field's text before its first NUL, or none when all places are full.
bool completed_length(const SearchField& field, std::uint16_t& length)
{
    length = text_length(field);
    return length < field.capacity;
}

void to_capitals(SearchField& field, std::uint16_t length)
{
    for (std::uint16_t k = 0; k < length; ++k)
        field.places[k] = folded(field.places[k]);
}

ResumeAt scan_for_string(Viewer& viewer, std::int16_t start_line, std::uint16_t start_position)
{
    const std::int16_t hit =
        scan_lines(viewer.block, start_line, start_position,
                   [&viewer](std::int16_t, Address from) { return match_in_line(viewer, from); });
    if (hit != no_line) {
        viewer.block.set_column_offset(0);
        viewer.block.set_top_line(hit);
    }
    return ResumeAt::redraw_all;
}

} // namespace

bool match_in_line(const Viewer& viewer, Address position)
{
    const std::uint8_t first = viewer.search_field.places[0];
    const std::uint16_t length = compared_length(viewer);
    for (;; ++position) {
        const std::uint8_t byte = viewer.block.byte(position);
        if (byte == byte_cr)
            return false;
        if (folded(byte) != first)
            continue;
        bool cr_met = false;
        if (rest_matches(viewer, position, length, cr_met))
            return true;
        if (cr_met)
            return false;
    }
}

ResumeAt find_text(Viewer& viewer, std::uint8_t /*mark*/)
{
    const std::uint8_t ended_by =
        status_row_prompt(viewer, search_prompt.data(), search_field_column, viewer.search_field);
    if (ended_by == field_ended)
        return ResumeAt::leave;
    std::uint16_t length = 0;
    if (ended_by != field_enter || viewer.search_field.places[0] == byte_nul ||
        !completed_length(viewer.search_field, length))
        return ResumeAt::redraw_all;
    viewer.search_length = length;
    to_capitals(viewer.search_field, length);
    const DocumentBlock& block = viewer.block;
    return scan_for_string(viewer, block.top_line(), static_cast<std::uint16_t>(block.column_offset() + 1));
}

ResumeAt continue_find(Viewer& viewer, std::uint8_t /*mark*/)
{
    return scan_for_string(viewer, static_cast<std::int16_t>(viewer.block.top_line() + 1), 0);
}

} // namespace selfdoc

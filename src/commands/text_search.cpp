#include "commands/text_search.h"

#include "commands/line_scan.h"
#include "commands/prompt_text.h"
#include "field/field_editor.h"

namespace selfdoc {

const FixedArray<uint8_t, search_prompt_size> search_prompt =
    status_prompt<search_prompt_size>("Enter string:");

namespace {

constexpr uint8_t case_step = 0x20;

bool is_small_letter(uint8_t byte)
{
    return byte >= 'a' && byte <= 'z';
}

uint8_t folded(uint8_t byte)
{
    return is_small_letter(byte) ? static_cast<uint8_t>(byte - case_step) : byte;
}

// The string's characters as compared: never more than its text places.
template <typename Words> uint16_t compared_length(const BasicViewer<Words>& viewer)
{
    const uint16_t capacity = viewer.search_field.capacity;
    return viewer.search_length < capacity ? viewer.search_length : capacity;
}

// Whether the rest of the string follows the first byte at position: an
// attempt. A CR on the way ends it with cr_met.
template <typename Words>
bool rest_matches(const BasicViewer<Words>& viewer, typename Words::Address position, uint16_t length,
                  bool& cr_met)
{
    using Address = typename Words::Address;
    for (uint16_t k = 1; k < length; ++k) {
        const uint8_t byte = viewer.block.byte(static_cast<Address>(position + k));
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
bool completed_length(const SearchField& field, uint16_t& length)
{
    length = text_length(field);
    return length < field.capacity;
}

void to_capitals(SearchField& field, uint16_t length)
{
    for (uint16_t k = 0; k < length; ++k)
        field.places[k] = folded(field.places[k]);
}

template <typename Words>
ResumeAt scan_for_string(BasicViewer<Words>& viewer, typename Words::Line start_line,
                         typename Words::Word start_position)
{
    using Line = typename Words::Line;
    const Line hit =
        scan_lines(viewer.block, start_line, start_position,
                   [&viewer](Line, typename Words::Address from) { return match_in_line(viewer, from); });
    if (hit != no_line) {
        viewer.block.set_column_offset(0);
        viewer.block.set_top_line(hit);
    }
    return ResumeAt::redraw_all;
}

} // namespace

template <typename Words>
bool match_in_line(const BasicViewer<Words>& viewer, typename Words::Address position)
{
    const uint8_t first = viewer.search_field.places[0];
    const uint16_t length = compared_length(viewer);
    for (;; ++position) {
        const uint8_t byte = viewer.block.byte(position);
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

namespace {

template <typename Words> ResumeAt finish_find(BasicViewer<Words>& viewer, uint8_t ended_by)
{
    uint16_t length = 0;
    if (ended_by != field_enter || viewer.search_field.places[0] == byte_nul ||
        !completed_length(viewer.search_field, length))
        return ResumeAt::redraw_all;
    viewer.search_length = length;
    to_capitals(viewer.search_field, length);
    const BasicDocumentBlock<Words>& block = viewer.block;
    return scan_for_string(viewer, block.top_line(),
                           static_cast<typename Words::Word>(block.column_offset() + 1));
}

} // namespace

template <typename Words> ResumeAt find_text(BasicViewer<Words>& viewer)
{
    return status_row_prompt(viewer, search_prompt.data(), search_field_column, viewer.search_field,
                             finish_find<Words>);
}

template <typename Words> ResumeAt continue_find(BasicViewer<Words>& viewer)
{
    return scan_for_string(viewer, static_cast<typename Words::Line>(viewer.block.top_line() + 1), 0);
}

#if SELFDOC_CLASSIC_LAYOUT
template bool match_in_line(const Viewer&, ClassicWords::Address);
template ResumeAt find_text(Viewer&);
template ResumeAt continue_find(Viewer&);
#endif
#if SELFDOC_LARGE_LAYOUT
template bool match_in_line(const LargeViewer&, LargeWords::Address);
template ResumeAt find_text(LargeViewer&);
template ResumeAt continue_find(LargeViewer&);
#endif

} // namespace selfdoc

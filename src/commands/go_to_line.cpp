#include "commands/go_to_line.h"

#include "commands/prompt_text.h"
#include "field/field_editor.h"

namespace selfdoc {

const FixedArray<uint8_t, line_prompt_size> line_prompt =
    status_prompt<line_prompt_size>("Enter line number:");

namespace {

constexpr int decimal_base = 10;
constexpr uint8_t least_line_places = 4;

bool is_digit(uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

// value * 10 + digit, or the largest number when that does not fit.
template <typename Number> Number add_digit(Number value, uint8_t digit)
{
    if constexpr (sizeof(Number) > 2) {
        const auto largest = static_cast<Number>(~Number{0});
        if (value > (largest - digit) / decimal_base)
            return largest;
    }
    return static_cast<Number>(value * decimal_base + digit);
}

} // namespace

template <uint8_t Capacity, typename Number>
bool read_line_number(const InputField<Capacity, 1>& field, Number& number)
{
    const int places = field.capacity;
    // A record of four places has its capacity for good; the large
    // layout's sets its own at the start.
    const int leading_space_limit = Capacity == ClassicWords::line_places ? Capacity - 1 : places - 1;
    int place = 0;
    while (place < leading_space_limit && field.places[place] == byte_space)
        ++place;
    if (!is_digit(field.places[place]))
        return false;
    Number value = 0;
    for (; place < places; ++place) {
        const uint8_t byte = field.places[place];
        if (byte == byte_space || byte == byte_nul)
            break;
        if (!is_digit(byte))
            return false;
        value = add_digit(value, static_cast<uint8_t>(byte - '0'));
    }
    number = value;
    return true;
}

#if SELFDOC_CLASSIC_LAYOUT
template bool read_line_number(const LineField&, uint16_t&);
#endif
#if SELFDOC_LARGE_LAYOUT
template bool read_line_number(const LineFieldOf<LargeWords>&, uint32_t&);
#endif

uint8_t line_field_places(uint32_t line_count)
{
    uint8_t digits = 1;
    for (uint32_t rest = line_count; rest >= decimal_base; rest /= decimal_base)
        ++digits;
    return digits < least_line_places ? least_line_places : digits;
}

namespace {

template <typename Words> ResumeAt finish_goto_line(BasicViewer<Words>& viewer, uint8_t ended_by)
{
    using Word = typename Words::Word;
    using Line = typename Words::Line;
    Word number = 0;
    if (ended_by != field_enter || viewer.line_field.places[0] == byte_nul ||
        !read_line_number(viewer.line_field, number))
        return ResumeAt::redraw_all;
    if (number > static_cast<Word>(viewer.block.line_count()))
        return ResumeAt::redraw_all;
    const auto line = static_cast<Line>(number);
    viewer.block.set_top_line(line == 0 ? 0 : static_cast<Line>(line - 1));
    return ResumeAt::redraw_all;
}

} // namespace

template <typename Words> ResumeAt goto_line(BasicViewer<Words>& viewer)
{
    return status_row_prompt(viewer, line_prompt.data(), line_field_column, viewer.line_field,
                             finish_goto_line<Words>);
}

#if SELFDOC_CLASSIC_LAYOUT
template ResumeAt goto_line(Viewer&);
#endif
#if SELFDOC_LARGE_LAYOUT
template ResumeAt goto_line(LargeViewer&);
#endif

} // namespace selfdoc

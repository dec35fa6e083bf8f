#include "commands/jump_marks.h"

#include "commands/line_scan.h"

namespace selfdoc {

namespace {

// From the position just behind a mark back to its tilde.
constexpr Address mark_length = 3;

} // namespace

bool find_mark_in_line(const DocumentBlock& block, Address position, std::uint8_t mark, Address& after)
{
    auto next = [&block, &position] { return block.byte(position++); };
    std::uint8_t byte = next();
    for (;;) {
        if (byte == byte_cr)
            return false;
        if (byte != byte_tilde) {
            byte = next();
            continue;
        }
        byte = next();
        if (byte == byte_tilde) { // an escaped tilde
            byte = next();
            continue;
        }
        if (byte != byte_number_sign)
            continue; // a CR ends the line; anything else is passed over
        byte = next();
        if (byte == mark) {
            after = position;
            return true;
        }
        // Any other mark character is read again as an ordinary byte.
    }
}

ResumeAt jump_to_mark(Viewer& viewer, std::uint8_t mark)
{
    DocumentBlock& block = viewer.block;
    Address tilde = 0;
    const std::int16_t hit =
        scan_lines(block, block.top_line(), static_cast<std::uint16_t>(block.column_offset() + 1),
                   [&block, mark, &tilde](std::int16_t, Address from) {
                       Address after = 0;
                       if (!find_mark_in_line(block, from, mark, after))
                           return false;
                       tilde = static_cast<Address>(after - mark_length);
                       return true;
                   });
    if (hit != no_line) {
        block.set_column_offset(static_cast<std::int16_t>(tilde - block.line_start(hit)));
        block.set_top_line(hit);
    }
    return ResumeAt::redraw_all;
}

} // namespace selfdoc

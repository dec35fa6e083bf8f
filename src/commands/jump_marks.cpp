#include "commands/jump_marks.h"

#include "commands/line_scan.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

bool find_mark_in_line(const DocumentBlock& block, Address position, uint8_t mark, Address& tilde)
{
    for (;;) {
        const MarkupToken token =
            find_token(block.byte(position), block.byte(static_cast<Address>(position + 1)),
                       block.byte(static_cast<Address>(position + 2)));
        if (token.kind == MarkupKind::line_end || token.kind == MarkupKind::cut_mark)
            return false;
        if (token.kind == MarkupKind::jump_mark && token.value == mark) {
            tilde = position;
            return true;
        }
        position = static_cast<Address>(position + token.length);
    }
}

ResumeAt jump_to_mark(Viewer& viewer, uint8_t mark)
{
    DocumentBlock& block = viewer.block;
    Address tilde = 0;
    const int16_t hit = scan_lines(block, block.top_line(), static_cast<uint16_t>(block.column_offset() + 1),
                                   [&block, mark, &tilde](int16_t, Address from) {
                                       return find_mark_in_line(block, from, mark, tilde);
                                   });
    if (hit != no_line) {
        block.set_column_offset(static_cast<int16_t>(tilde - block.line_start(hit)));
        block.set_top_line(hit);
    }
    return ResumeAt::redraw_all;
}

} // namespace selfdoc

#include "commands/jump_marks.h"

#include "commands/line_scan.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

template <typename Words>
bool find_mark_in_line(const BasicDocumentBlock<Words>& block, typename Words::Address position, uint8_t mark,
                       typename Words::Address& tilde)
{
    using Address = typename Words::Address;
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

namespace {

template <typename Words> void jump_to_next_mark(BasicViewer<Words>& viewer, uint8_t mark)
{
    using Address = typename Words::Address;
    using Line = typename Words::Line;
    BasicDocumentBlock<Words>& block = viewer.block;
    Address tilde = 0;
    const Line hit = scan_lines(
        block, block.top_line(), static_cast<typename Words::Word>(block.column_offset() + 1),
        [&block, mark, &tilde](Line, Address from) { return find_mark_in_line(block, from, mark, tilde); });
    if (hit != no_line) {
        block.set_column_offset(static_cast<Line>(tilde - block.line_start(hit)));
        block.set_top_line(hit);
    }
}

} // namespace

template <typename Words> ResumeAt jump_to_mark(BasicViewer<Words>& viewer, uint8_t mark)
{
    jump_to_next_mark(viewer, mark);
    return ResumeAt::redraw_all;
}

#if SELFDOC_CLASSIC_LAYOUT
template bool find_mark_in_line(const DocumentBlock&, ClassicWords::Address, uint8_t, ClassicWords::Address&);
template ResumeAt jump_to_mark(Viewer&, uint8_t);
#endif
#if SELFDOC_LARGE_LAYOUT
template bool find_mark_in_line(const LargeDocumentBlock&, LargeWords::Address, uint8_t,
                                LargeWords::Address&);
template ResumeAt jump_to_mark(LargeViewer&, uint8_t);
#endif

} // namespace selfdoc

#include "console/wasm/printed_text.h"

#include "rules/code_page_437.h"
#include "rules/end_of_file_line.h"
#include "rules/markup_tokenizer.h"
#include "rules/utf8.h"
#include "state/viewer.h"

namespace selfdoc {

PrintedText::PrintedText(const uint8_t* bytes, size_t count)
    : m_bytes(bytes), m_end(end_of_file_line_start(bytes, count)), m_attribute(initial_text_attr)
{
}

PrintedPiece PrintedText::next_piece(uint8_t* out, size_t capacity)
{
    PrintedPiece piece{0, m_attribute};
    while (m_next < m_end && piece.length + utf8_longest <= capacity) {
        const MarkupToken token = draw_token(byte_at(m_next), byte_at(m_next + 1), byte_at(m_next + 2));
        switch (token.kind) {
        case MarkupKind::line_end:
            // CR LF, or the LF behind a jump mark that took the CR.
            if (byte_at(m_next) == byte_cr && byte_at(m_next + 1) == byte_lf)
                ++m_next;
            ++m_next;
            out[piece.length++] = byte_lf;
            break;
        case MarkupKind::colour_code:
            if (token.value != m_attribute && piece.length > 0)
                return piece; // the code is read again by the next piece
            m_attribute = token.value;
            piece.attribute = token.value;
            m_next += token.length;
            break;
        case MarkupKind::glyph:
            piece.length += encode_utf8(screen_glyph(token.value), out + piece.length);
            m_next += token.length;
            break;
        case MarkupKind::jump_mark:
        case MarkupKind::hidden_tilde:
        case MarkupKind::text:
        case MarkupKind::cut_mark:
            m_next += token.length;
            break;
        }
    }
    return piece;
}

} // namespace selfdoc

#include "maker/pipeline/text_columns.h"

#include "maker/pipeline/text_lines.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

std::vector<LineToken> line_tokens(const std::u32string& line, bool markup)
{
    std::vector<LineToken> tokens;
    tokens.reserve(line.size());
    const auto at = [&](std::size_t i) { return i < line.size() ? markup_byte(line[i]) : byte_cr; };
    for (std::size_t i = 0; i < line.size();) {
        if (!markup || line[i] != U'~') {
            tokens.push_back({i, 1, 1});
            ++i;
            continue;
        }
        const MarkupToken token = draw_token(at(i), at(i + 1), at(i + 2));
        const std::size_t length = std::min<std::size_t>(token.length, line.size() - i);
        tokens.push_back({i, length, token.kind == MarkupKind::glyph ? 1U : 0U});
        i += length;
    }
    return tokens;
}

} // namespace selfdoc

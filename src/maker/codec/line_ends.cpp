#include "maker/codec/line_ends.h"

#include "rules/markup_tokenizer.h"

namespace selfdoc {

std::optional<std::size_t> stray_line_end(std::span<const std::uint8_t> text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool cr_alone = text[i] == byte_cr && (i + 1 == text.size() || text[i + 1] != byte_lf);
        const bool lf_alone = text[i] == byte_lf && (i == 0 || text[i - 1] != byte_cr);
        if (cr_alone || lf_alone)
            return i;
    }
    return std::nullopt;
}

} // namespace selfdoc

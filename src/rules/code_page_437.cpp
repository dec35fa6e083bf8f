#include "rules/code_page_437.h"

#include <algorithm>
#include <utility>

namespace selfdoc {

namespace {

using Entry = std::pair<char32_t, std::uint8_t>;

// The table sorted by code point, for the way back.
const std::array<Entry, 256> by_code_point = [] {
    std::array<Entry, 256> entries{};
    for (int byte = 0; byte < 256; ++byte)
        entries[byte] = Entry{code_page_437[byte], static_cast<std::uint8_t>(byte)};
    std::sort(entries.begin(), entries.end());
    return entries;
}();

} // namespace

std::optional<std::uint8_t> cp437_byte(char32_t code_point)
{
    if ((code_point >= 0x01 && code_point < 0x20) || code_point == 0x7F)
        return static_cast<std::uint8_t>(code_point);
    const auto found = std::lower_bound(by_code_point.begin(), by_code_point.end(), Entry{code_point, 0});
    if (found == by_code_point.end() || found->first != code_point)
        return std::nullopt;
    return found->second;
}

} // namespace selfdoc

#include "maker/web/base64.h"

#include <array>

namespace selfdoc {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int not_base64 = -1;
constexpr int padding = -2;
constexpr int blank = -3;

constexpr std::array<int, 256> values = [] {
    std::array<int, 256> table{};
    table.fill(not_base64);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    table['='] = padding;
    for (const char c : {' ', '\t', '\n', '\r', '\f'})
        table[static_cast<unsigned char>(c)] = blank;
    return table;
}();

} // namespace

std::string base64_encoded(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16 |
                                    (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (left > 2 ? bytes[i + 2] : 0);
        out.push_back(alphabet[group >> 18 & 63]);
        out.push_back(alphabet[group >> 12 & 63]);
        out.push_back(left > 1 ? alphabet[group >> 6 & 63] : '=');
        out.push_back(left > 2 ? alphabet[group & 63] : '=');
    }
    return out;
}

bool base64_decoded(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    std::uint32_t group = 0;
    int held = 0;
    int pads = 0;
    for (const char c : text) {
        const int value = values[static_cast<unsigned char>(c)];
        if (value == blank)
            continue;
        if (value == not_base64 || (pads > 0 && value != padding))
            return false;
        // Padding stands in for the last one or two characters of the last group.
        if (value == padding)
            ++pads;
        group = group << 6 | static_cast<std::uint32_t>(value == padding ? 0 : value);
        if (++held < 4)
            continue;
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (pads < 2)
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (pads < 1)
            bytes.push_back(static_cast<std::uint8_t>(group));
        group = 0;
        held = 0;
    }
    return held == 0 && pads <= 2;
}

bool forgiving_base64_decoded(std::string_view text, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text)
        if (values[static_cast<unsigned char>(c)] != blank)
            kept += c;
    if (kept.size() % 4 == 0) {
        for (int i = 0; i < 2 && !kept.empty() && kept.back() == '='; ++i)
            kept.pop_back();
    }
    if (kept.size() % 4 == 1)
        return false;
    std::uint32_t group = 0;
    int held = 0;
    for (const char c : kept) {
        const int value = values[static_cast<unsigned char>(c)];
        if (value < 0)
            return false;
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++held < 4)
            continue;
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        bytes.push_back(static_cast<std::uint8_t>(group));
        group = 0;
        held = 0;
    }
    // The bits of a last group of two or three characters that make whole bytes.
    if (held == 2) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 4));
    } else if (held == 3) {
        bytes.push_back(static_cast<std::uint8_t>(group >> 10));
        bytes.push_back(static_cast<std::uint8_t>(group >> 2));
    }
    return true;
}

} // namespace selfdoc

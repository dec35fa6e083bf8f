#include "maker/formats/html/character_references.h"

#include <algorithm>
#include <array>

namespace selfdoc {

namespace {

constexpr char32_t replacement = 0xFFFD;
constexpr std::size_t longest_name = 32;

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_alphanumeric(char c)
{
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hex_value(char c)
{
    if (is_digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// What a numeric reference to 0x80-0x9F stands for: the windows-1252
// character pages of old meant (0 where the code stays as it is).
constexpr std::array<char32_t, 32> c1_characters = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t numeric_character(char32_t code, bool too_large)
{
    if (too_large || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return replacement;
    if (code >= 0x80 && code <= 0x9F && c1_characters[code - 0x80] != 0)
        return c1_characters[code - 0x80];
    return code;
}

// "#" then decimal digits, or "#x" then hex digits, and an optional ';'.
CharacterReference numeric_reference(std::string_view after)
{
    const bool hex = after.size() > 1 && (after[1] == 'x' || after[1] == 'X');
    std::size_t at = hex ? 2 : 1;
    const std::size_t digits_at = at;
    char32_t code = 0;
    bool too_large = false;
    for (; at < after.size(); ++at) {
        const int digit = hex ? hex_value(after[at]) : (is_digit(after[at]) ? after[at] - '0' : -1);
        if (digit < 0)
            break;
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        if (code > 0x10FFFF) {
            too_large = true;
            code = 0x110000;
        }
    }
    if (at == digits_at)
        return {};
    if (at < after.size() && after[at] == ';')
        ++at;
    CharacterReference reference;
    append_utf8(reference.text, numeric_character(code, too_large));
    reference.length = at;
    return reference;
}

const NamedReference* named_reference(std::string_view name)
{
    const auto table = named_references();
    const auto found = std::lower_bound(
        table.begin(), table.end(), name,
        [](const NamedReference& entry, std::string_view wanted) { return entry.name < wanted; });
    return found != table.end() && found->name == name ? &*found : nullptr;
}

} // namespace

void append_utf8(std::string& text, char32_t code)
{
    const auto byte = [&text](char32_t value) { text += static_cast<char>(value); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

CharacterReference character_reference(std::string_view after, bool in_attribute)
{
    if (after.empty())
        return {};
    if (after[0] == '#')
        return numeric_reference(after);
    // The longest name the input begins with.
    for (std::size_t length = std::min(after.size(), longest_name); length > 0; --length) {
        const NamedReference* entry = named_reference(after.substr(0, length));
        if (entry == nullptr)
            continue;
        const bool closed = entry->name.back() == ';';
        if (in_attribute && !closed && length < after.size() &&
            (after[length] == '=' || is_alphanumeric(after[length])))
            return {};
        CharacterReference reference;
        append_utf8(reference.text, entry->first);
        if (entry->second != 0)
            append_utf8(reference.text, entry->second);
        reference.length = length;
        return reference;
    }
    return {};
}

} // namespace selfdoc

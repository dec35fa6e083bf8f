#include "maker/pipeline/tilde_reading.h"

#include "maker/base/glyph_text.h"
#include "rules/markup_tokenizer.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

char32_t at(const std::u32string& line, std::size_t index)
{
    return index < line.size() ? line[index] : U'\r';
}

bool is_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// What goes on a version after a pre-release tilde: 3.10.0~b1-3.
bool continues_a_version(char32_t c)
{
    return is_ascii_alnum(c) || c == U'-' || c == U'.' || c == U'+' || c == U'_';
}

// A colour code inside a word: a letter or digit before its tilde, and one
// after its two hex digits (or what goes on a version); or a tilde that
// says "about" before a number: ~15%, ~7000. A jump mark inside a
// word: a letter or digit before its tilde, and a digit after its mark
// character.
bool inside_a_word(const std::u32string& line, std::size_t tilde, MarkupKind kind)
{
    if (kind == MarkupKind::colour_code && is_digit(at(line, tilde + 1)) && is_digit(at(line, tilde + 2))) {
        const char32_t after = at(line, tilde + 3);
        if (is_digit(after) || after == U'%')
            return true;
    }
    if (tilde == 0 || !is_ascii_alnum(line[tilde - 1]))
        return false;
    if (kind == MarkupKind::colour_code)
        return continues_a_version(at(line, tilde + 3));
    return is_digit(at(line, tilde + 3));
}

std::size_t tilde_run(const std::u32string& line, std::size_t from)
{
    std::size_t end = from;
    while (end < line.size() && line[end] == U'~')
        ++end;
    return end - from;
}

} // namespace

std::vector<TildeUse> read_tildes(const TextLines& text)
{
    std::vector<TildeUse> uses;
    for (std::size_t number = 0; number < text.lines.size(); ++number) {
        const std::u32string& line = text.lines[number];
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] != U'~') {
                ++i;
                continue;
            }
            if (const std::size_t run = tilde_run(line, i); run >= 3) {
                uses.push_back({number + 1, i + 1, TildeReading::shows, line.substr(i, run)});
                i += run;
                continue;
            }
            const MarkupToken token = draw_token(markup_byte(at(line, i)), markup_byte(at(line, i + 1)),
                                                 markup_byte(at(line, i + 2)));
            TildeUse use{number + 1, i + 1, TildeReading::shows, line.substr(i, token.length)};
            switch (token.kind) {
            case MarkupKind::colour_code:
            case MarkupKind::jump_mark:
                use.reading =
                    inside_a_word(line, i, token.kind) ? TildeReading::looks_like_text : TildeReading::markup;
                break;
            case MarkupKind::hidden_tilde:
                use.reading = TildeReading::vanishes;
                use.written = line.substr(i, 2);
                break;
            default:
                use.reading = token.length == 2 ? TildeReading::markup : TildeReading::shows;
                break;
            }
            uses.push_back(std::move(use));
            i += token.length;
        }
    }
    return uses;
}

std::string tilde_use_text(const TildeUse& use)
{
    std::string written;
    for (const char32_t c : use.written) {
        std::uint8_t bytes[utf8_longest];
        written.append(reinterpret_cast<const char*>(bytes), encode_utf8(c, bytes));
    }
    return "'" + written + "' at " + std::to_string(use.line) + ":" + std::to_string(use.column);
}

} // namespace selfdoc

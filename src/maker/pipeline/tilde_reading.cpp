#include "maker/pipeline/tilde_reading.h"

#include <algorithm>

#include "rules/markup_tokenizer.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

char32_t at(const std::u32string& line, std::size_t index)
{
    return index < line.size() ? line[index] : U'\r';
}

char32_t before(const std::u32string& line, std::size_t index)
{
    return index == 0 ? U' ' : line[index - 1];
}

bool is_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool is_blank(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// Where a span of colour may open: the line's start, a blank, an opening
// bracket or quote.
bool opens_a_span(char32_t c)
{
    return is_blank(c) || c == U'(' || c == U'[' || c == U'{' || c == U'"' || c == U'\'' || c == U'*';
}

// What goes on a version after a pre-release tilde: a letter or digit, or
// a separator with one after it (3.10.0~b1-3, 1~deb12u2).
bool continues_a_version(char32_t c, char32_t next)
{
    const bool separator = c == U'-' || c == U'.' || c == U'+' || c == U'_';
    return is_ascii_alnum(c) || (separator && is_ascii_alnum(next));
}

// A colour code that reads as text wherever it stands: between a letter or
// digit and more of a word or version (2.3~beta1, 10.0.0~dfsg-11), a tilde
// that says "about" before a number (~15%, ~7000), the home folder of a
// web address (/~dcoffin).
bool colour_code_is_text(const std::u32string& line, std::size_t tilde)
{
    const char32_t after = at(line, tilde + 3);
    if (is_digit(at(line, tilde + 1)) && is_digit(at(line, tilde + 2)) && (is_digit(after) || after == U'%'))
        return true;
    if (before(line, tilde) == U'/')
        return true;
    return is_ascii_alnum(before(line, tilde)) && continues_a_version(after, at(line, tilde + 4));
}

std::size_t tilde_run(const std::u32string& line, std::size_t from)
{
    std::size_t end = from;
    while (end < line.size() && line[end] == U'~')
        ++end;
    return end - from;
}

MarkupToken token_at(const std::u32string& line, std::size_t i)
{
    return draw_token(markup_byte(at(line, i)), markup_byte(at(line, i + 1)), markup_byte(at(line, i + 2)));
}

// Whether the line holds a colour code that opens a span where words start
// ("~1EPgUp~17,"): then a code after a word closes that span and is meant.
bool has_span_opener(const std::u32string& line)
{
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != U'~')
            continue;
        const MarkupToken token = token_at(line, i);
        if (token.kind == MarkupKind::colour_code && opens_a_span(before(line, i)) &&
            !colour_code_is_text(line, i))
            return true;
        i += token.length > 0 ? token.length - 1 : 0;
    }
    return false;
}

TildeReading colour_code_reading(const std::u32string& line, std::size_t tilde, bool span_opened)
{
    if (colour_code_is_text(line, tilde))
        return TildeReading::looks_like_text;
    // After a word and with no span opened on its line: a revision
    // (HEAD~24, rc0~41) or a version's end (3.10.0~b1).
    if (!opens_a_span(before(line, tilde)) && !span_opened)
        return TildeReading::looks_like_text;
    return TildeReading::markup;
}

// ~~ in a version (9.28~~rc1) or a compiler's caret line (^~~) is no escape
// an author wrote.
TildeReading escaped_tilde_reading(const std::u32string& line, std::size_t tilde)
{
    const char32_t previous = before(line, tilde);
    if (is_ascii_alnum(previous) || previous == U'^' || at(line, tilde + 2) == U'^')
        return TildeReading::shows;
    return TildeReading::markup;
}

} // namespace

std::vector<TildeUse> read_tildes(const TextLines& text)
{
    std::vector<TildeUse> uses;
    for (std::size_t number = 0; number < text.lines.size(); ++number) {
        const std::u32string& line = text.lines[number];
        if (line.find(U'~') == std::u32string::npos)
            continue;
        const bool span_opened = has_span_opener(line);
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
            const MarkupToken token = token_at(line, i);
            TildeUse use{number + 1, i + 1, TildeReading::shows, line.substr(i, token.length)};
            switch (token.kind) {
            case MarkupKind::colour_code:
                use.reading = colour_code_reading(line, i, span_opened);
                break;
            case MarkupKind::jump_mark:
                // A mark inside a word: issue~#12.
                use.reading = is_ascii_alnum(before(line, i)) && is_digit(at(line, i + 3))
                                  ? TildeReading::looks_like_text
                                  : TildeReading::markup;
                break;
            case MarkupKind::hidden_tilde:
                use.reading = TildeReading::vanishes;
                use.written = line.substr(i, 2);
                break;
            default:
                use.reading = token.length == 2 ? escaped_tilde_reading(line, i) : TildeReading::shows;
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

#include "maker/pipeline/line_wrap.h"

#include <vector>

#include "maker/pipeline/text_columns.h"

namespace selfdoc {

namespace {

bool is_blank(const std::u32string& line, const LineToken& token)
{
    return token.columns == 1 && line[token.begin] == U' ';
}

// A line as its wrapped lines.
class LineWrapper {
public:
    LineWrapper(const std::u32string& line, bool markup, std::size_t width)
        : m_line(line), m_tokens(line_tokens(line, markup)), m_width(width)
    {
    }

    std::vector<std::u32string> wrapped()
    {
        std::size_t columns = 0;
        for (const LineToken& token : m_tokens)
            columns += token.columns;
        if (columns <= m_width)
            return {m_line};
        std::size_t at = 0;
        while (at < m_tokens.size() && is_blank(m_line, m_tokens[at]))
            ++at;
        // An indent of half the line or more would leave no room: the
        // continuations then start at the left.
        if (at < m_width / 2)
            m_indent = at;
        m_current.assign(m_line, 0, at < m_tokens.size() ? m_tokens[at].begin : m_line.size());
        m_columns = at;
        m_words_on_line = false;
        while (at < m_tokens.size()) {
            std::size_t blanks_end = at;
            while (blanks_end < m_tokens.size() && is_blank(m_line, m_tokens[blanks_end]))
                ++blanks_end;
            std::size_t word_end = blanks_end;
            std::size_t word_columns = 0;
            while (word_end < m_tokens.size() && !is_blank(m_line, m_tokens[word_end]))
                word_columns += m_tokens[word_end++].columns;
            if (word_end == blanks_end)
                break; // blanks at the end of the line are dropped
            const std::size_t blank_columns = blanks_end - at;
            if (m_words_on_line && m_columns + blank_columns + word_columns > m_width) {
                new_line();
            } else {
                append(at, blanks_end);
                m_columns += blank_columns;
            }
            place_word(blanks_end, word_end);
            at = word_end;
        }
        m_lines.push_back(std::move(m_current));
        return std::move(m_lines);
    }

private:
    void append(std::size_t from, std::size_t to)
    {
        if (from < to)
            m_current.append(m_line, m_tokens[from].begin,
                             m_tokens[to - 1].begin + m_tokens[to - 1].length - m_tokens[from].begin);
    }

    void new_line()
    {
        m_lines.push_back(std::move(m_current));
        m_current.assign(m_indent, U' ');
        m_columns = m_indent;
        m_words_on_line = false;
    }

    // The word, cut where a line cannot hold it.
    void place_word(std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i) {
            const LineToken& token = m_tokens[i];
            if (token.columns > 0 && m_columns + token.columns > m_width && m_columns > m_indent)
                new_line();
            m_current.append(m_line, token.begin, token.length);
            m_columns += token.columns;
        }
        m_words_on_line = true;
    }

    const std::u32string& m_line;
    std::vector<LineToken> m_tokens;
    std::size_t m_width;
    std::size_t m_indent = 0;
    std::u32string m_current;
    std::size_t m_columns = 0;
    bool m_words_on_line = false;
    std::vector<std::u32string> m_lines;
};

} // namespace

void wrap_lines(TextLines& text, std::size_t width)
{
    std::vector<std::u32string> lines;
    lines.reserve(text.lines.size());
    for (const std::u32string& line : text.lines)
        for (std::u32string& piece : LineWrapper(line, text.markup, width).wrapped())
            lines.push_back(std::move(piece));
    text.lines = std::move(lines);
}

} // namespace selfdoc

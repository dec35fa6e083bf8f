#include "maker/pipeline/terminal_text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "maker/pipeline/markup_line.h"
#include "maker/pipeline/sgr_colours.h"
#include "maker/pipeline/utf8_lines.h"

namespace selfdoc {

namespace {

constexpr std::uint8_t byte_backspace = 0x08;
constexpr std::uint8_t byte_tab = 0x09;
constexpr std::uint8_t byte_line_feed = 0x0A;
constexpr std::uint8_t byte_return = 0x0D;
constexpr std::uint8_t byte_escape = 0x1B;
constexpr std::uint8_t byte_bell = 0x07;
constexpr std::size_t tab_stop = 8;
// How deep a manual page sets its subsection headings.
constexpr std::size_t subsection_indent = 3;

// A character as the terminal left it: what was last written in its place
// and how it was struck.
struct StruckCell {
    std::string glyph;
    bool bold = false;      // struck again with itself
    bool underline = false; // struck with an underscore
    SgrState sgr;
};

// An escape sequence at the start of a line's rest: its length, and for
// a select-graphic-rendition sequence its parameters.
struct Escape {
    std::size_t length = 1;
    std::optional<std::string_view> sgr;
};

// A sequence that is dropped.
Escape dropped(std::size_t length)
{
    return {length, std::nullopt};
}

bool is_final_byte(std::uint8_t byte)
{
    return byte >= 0x40 && byte <= 0x7E;
}

// A control sequence: ESC [, parameter bytes, intermediate bytes, a final byte.
Escape read_control_sequence(std::string_view rest)
{
    std::size_t i = 2;
    while (i < rest.size() && rest[i] >= 0x30 && rest[i] <= 0x3F)
        ++i;
    const std::size_t parameters_end = i;
    while (i < rest.size() && rest[i] >= 0x20 && rest[i] <= 0x2F)
        ++i;
    if (i >= rest.size() || !is_final_byte(static_cast<std::uint8_t>(rest[i])))
        return dropped(i);
    Escape escape{i + 1, std::nullopt};
    const std::string_view parameters = rest.substr(2, parameters_end - 2);
    const bool plain = std::all_of(parameters.begin(), parameters.end(),
                                   [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
    if (rest[i] == 'm' && parameters_end == i && plain)
        escape.sgr = parameters;
    return escape;
}

// A string sequence (ESC ] and the others) runs to BEL or ESC backslash.
Escape read_string_sequence(std::string_view rest)
{
    for (std::size_t i = 2; i < rest.size(); ++i) {
        if (static_cast<std::uint8_t>(rest[i]) == byte_bell)
            return dropped(i + 1);
        if (static_cast<std::uint8_t>(rest[i]) == byte_escape && i + 1 < rest.size() && rest[i + 1] == '\\')
            return dropped(i + 2);
    }
    return dropped(rest.size());
}

Escape read_escape(std::string_view rest)
{
    if (rest.size() < 2)
        return dropped(1);
    const char kind = rest[1];
    if (kind == '[')
        return read_control_sequence(rest);
    if (kind == ']' || kind == 'P' || kind == 'X' || kind == '^' || kind == '_')
        return read_string_sequence(rest);
    // Intermediate bytes, then the final character, whole when it is not ASCII.
    std::size_t i = 1;
    while (i < rest.size() && rest[i] >= 0x20 && rest[i] <= 0x2F)
        ++i;
    return dropped(i < rest.size() ? i + character_length(rest, i) : rest.size());
}

// The sequence as a message shows it: ESC spelled out, control bytes as
// their values, a long one cut short.
std::string spelled(std::string_view sequence)
{
    constexpr std::size_t shown_at_most = 16;
    std::string text = "ESC ";
    for (std::size_t i = 1; i < sequence.size() && i <= shown_at_most; ++i) {
        const auto byte = static_cast<std::uint8_t>(sequence[i]);
        if (byte >= 0x20 && byte < 0x7F) {
            text += static_cast<char>(byte);
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 0x0F];
        }
    }
    if (sequence.size() > shown_at_most + 1)
        text += "...";
    return text;
}

// One line as the terminal would leave it.
class StruckLine {
public:
    explicit StruckLine(SgrState& sgr) : m_sgr(sgr) {}

    void write(std::string glyph)
    {
        if (m_cursor < m_cells.size() && m_overstriking)
            strike(m_cells[m_cursor], glyph);
        else if (m_cursor < m_cells.size())
            m_cells[m_cursor] = {std::move(glyph), false, false, m_sgr};
        else
            m_cells.push_back({std::move(glyph), false, false, m_sgr});
        ++m_cursor;
    }
    void tab()
    {
        do
            write(" ");
        while (m_cursor % tab_stop != 0);
    }
    void backspace()
    {
        if (m_cursor == 0)
            return;
        --m_cursor;
        m_overstriking = true;
    }
    void carriage_return()
    {
        m_cursor = 0;
        m_overstriking = false;
    }
    [[nodiscard]] const std::vector<StruckCell>& cells() const { return m_cells; }

private:
    static void strike(StruckCell& cell, std::string glyph)
    {
        if (glyph == cell.glyph) {
            cell.bold = true;
        } else if (glyph == "_") {
            cell.underline = true;
        } else if (cell.glyph == "_") {
            cell.glyph = std::move(glyph);
            cell.underline = true;
        } else {
            cell.glyph = std::move(glyph); // a glyph made of two: the later one stands for it
        }
    }

    SgrState& m_sgr;
    std::vector<StruckCell> m_cells;
    std::size_t m_cursor = 0;
    bool m_overstriking = false; // the cursor went back over cells to strike them again
};

bool is_bold(const StruckCell& cell)
{
    return cell.bold || cell.sgr.bold;
}

bool is_underlined(const StruckCell& cell)
{
    return cell.underline || cell.sgr.underline;
}

bool is_blank(const StruckCell& cell)
{
    return cell.glyph == " ";
}

// The jump mark of a heading: a line at the margin or a subsection's indent
// that starts in bold and is bold or underlined throughout (OPTIONS FOR
// _command_), in no colour of its own, holding a letter.
std::optional<char> heading_mark(const std::vector<StruckCell>& cells)
{
    const auto first = std::find_if_not(cells.begin(), cells.end(), is_blank);
    if (first == cells.end() || !is_bold(*first))
        return std::nullopt;
    const auto indent = static_cast<std::size_t>(first - cells.begin());
    if (indent != 0 && indent != subsection_indent)
        return std::nullopt;
    bool letter = false;
    for (auto cell = first; cell != cells.end(); ++cell) {
        if (is_blank(*cell))
            continue;
        if ((!is_bold(*cell) && !is_underlined(*cell)) || cell->sgr.foreground)
            return std::nullopt;
        const auto lead = static_cast<unsigned char>(cell->glyph[0]);
        letter = letter || std::isalpha(lead) != 0 || lead >= 0x80;
    }
    if (!letter)
        return std::nullopt;
    return indent == 0 ? '1' : '2';
}

std::uint8_t shown_attribute(const StruckCell& cell, bool heading)
{
    const TerminalTheme& theme = terminal_theme;
    const bool bold = is_bold(cell);
    const bool underline = is_underlined(cell);
    std::uint8_t foreground = foreground_of(theme.paper);
    if (cell.sgr.foreground) {
        foreground = *cell.sgr.foreground;
        if (bold)
            foreground |= 0x08;
    } else if (heading && bold) {
        foreground = foreground_of(theme.heading);
    } else if (bold && underline) {
        foreground = foreground_of(theme.bold_underline);
    } else if (bold) {
        foreground = foreground_of(theme.bold);
    } else if (underline) {
        foreground = foreground_of(theme.underline);
    }
    std::uint8_t background = cell.sgr.background.value_or(background_of(theme.paper));
    if (cell.sgr.reverse) {
        const std::uint8_t was = foreground;
        foreground = background;
        background = was & 0x07;
    }
    // Text in the colour of its background would vanish; its bright twin shows.
    if (foreground == background)
        foreground ^= 0x08;
    return attribute_of(background, foreground);
}

std::string marked_up(const std::vector<StruckCell>& struck)
{
    const std::optional<char> mark = heading_mark(struck);
    Cells cells;
    cells.reserve(struck.size());
    for (const StruckCell& cell : struck)
        cells.push_back({cell.glyph, shown_attribute(cell, mark.has_value())});
    return markup_line(cells, terminal_theme.paper, mark);
}

} // namespace

std::vector<std::string> terminal_to_markup(std::span<const std::uint8_t> input, Findings& findings)
{
    const std::string_view text(reinterpret_cast<const char*>(input.data()), input.size());
    std::vector<std::string> lines;
    SgrState sgr; // lasts from line to line, as on a terminal
    std::size_t start = 0;
    std::size_t number = 0;
    while (start < text.size()) {
        std::size_t end = text.find(static_cast<char>(byte_line_feed), start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        ++number;
        StruckLine struck(sgr);
        std::size_t column = 1; // of the input, in characters
        for (std::size_t i = 0; i < line.size(); ++column) {
            const auto byte = static_cast<std::uint8_t>(line[i]);
            if (byte == byte_escape) {
                const Escape escape = read_escape(line.substr(i));
                if (escape.sgr)
                    apply_sgr(sgr, *escape.sgr);
                else
                    findings.add({number,
                                  column,
                                  "escape sequence " + spelled(line.substr(i, escape.length)) +
                                      " dropped: of what terminals are sent, colours, bold and underline "
                                      "are kept",
                                  FindingKind::warning,
                                  {}});
                i += escape.length;
                continue;
            }
            if (byte == byte_backspace)
                struck.backspace();
            else if (byte == byte_tab)
                struck.tab();
            else if (byte == byte_return && i + 1 < line.size())
                struck.carriage_return();
            else if (byte >= 0x20 && byte != 0x7F) {
                const std::size_t length = character_length(line, i);
                struck.write(std::string(line.substr(i, length)));
                i += length;
                continue;
            }
            ++i; // other control characters move nothing a reader sees
        }
        lines.push_back(marked_up(struck.cells()));
        start = end + 1;
    }
    open_on_paper(lines, terminal_theme.paper);
    return lines;
}

void read_terminal_text(TextLines& text, Findings& findings)
{
    const std::string bytes = utf8_text(text);
    const auto lines = terminal_to_markup(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), findings);
    text.lines = lines_of_utf8(lines);
    text.markup = true;
}

std::optional<TerminalSign> terminal_sign(const TextLines& text)
{
    const auto printable = [](char32_t c) { return c >= 0x20 && c != 0x7F; };
    for (std::size_t l = 0; l < text.lines.size(); ++l) {
        const std::u32string& line = text.lines[l];
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            if (line[i] == byte_backspace && i > 0 && printable(line[i - 1]) && printable(line[i + 1]))
                return TerminalSign{l + 1, i, "overstruck characters"};
            if (line[i] != byte_escape || line[i + 1] != U'[')
                continue;
            std::size_t j = i + 2;
            while (j < line.size() && ((line[j] >= U'0' && line[j] <= U'9') || line[j] == U';'))
                ++j;
            if (j < line.size() && line[j] == U'm')
                return TerminalSign{l + 1, i + 1, "terminal colour sequences"};
        }
    }
    return std::nullopt;
}

} // namespace selfdoc

// A tiny VT terminal for the tests: just the sequences the terminal backend
// emits (CUP, CUU, CUD, CUF, CUB, CHA, CR, LF, ED, EL, ECH, SGR, DECSTBM, DL, IL, cursor
// visibility, the DEC line-drawing set, the window's title, UTF-8 text),
// with autowrap and background colour erase as real terminals do them, or
// as GNU screen and terminals set for East Asian text differ. Anything else
// it reports as an error, so a test sees every sequence the backend should
// not have sent.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/colour_codes.h"

namespace selfdoc::vt {

// A colour as the terminal holds it: a PC colour 0-15, or 16 for default.
inline constexpr int vt_default = 16;

// What a terminal puts into the rows a scroll frees: the background in
// force (most terminals), or its own default colours whatever is in force.
enum class ScrollFill { background, terminal_default };

// How the terminal differs from the common one.
struct VtKind {
    ScrollFill fill = ScrollFill::background;
    // False: erases leave the default colours, as GNU screen does.
    bool erases_in_colour = true;
    // True: a glyph of ambiguous width takes two cells, which the tests
    // take for an error.
    bool ambiguous_wide = false;
    // False: any byte above 0x7F is an error, as in a terminal that is not
    // set for UTF-8.
    bool utf8 = true;
};

struct VtCell {
    char32_t glyph = U' ';
    int foreground = vt_default;
    int background = vt_default;
};

class VtScreen {
public:
    VtScreen(int columns, int rows, ScrollFill fill = ScrollFill::background)
        : VtScreen(columns, rows, VtKind{fill})
    {
    }
    VtScreen(int columns, int rows, VtKind kind)
        : m_columns(columns), m_rows(rows), m_bottom(rows - 1), m_kind(kind),
          m_cells(static_cast<std::size_t>(columns * rows))
    {
    }

    void feed(std::string_view bytes)
    {
        for (const char byte : bytes)
            feed_byte(static_cast<unsigned char>(byte));
    }

    [[nodiscard]] const VtCell& cell(int row, int column) const
    {
        return m_cells.at(static_cast<std::size_t>(row * m_columns + column));
    }
    [[nodiscard]] int cursor_row() const { return m_row; }
    [[nodiscard]] int cursor_column() const { return m_column; }
    [[nodiscard]] bool cursor_visible() const { return m_cursor_visible; }
    [[nodiscard]] bool region_is_whole_screen() const { return m_top == 0 && m_bottom == m_rows - 1; }
    [[nodiscard]] const std::vector<std::string>& errors() const { return m_errors; }
    [[nodiscard]] const std::string& title() const { return m_title; }
    [[nodiscard]] bool line_drawing() const { return m_line_drawing; }

private:
    enum class State { text, escape, csi, charset, osc, osc_escape };

    VtCell& at(int row, int column) { return m_cells.at(static_cast<std::size_t>(row * m_columns + column)); }

    void error(std::string what) { m_errors.push_back(std::move(what)); }

    [[nodiscard]] VtCell blank() const { return VtCell{U' ', m_foreground, m_background}; }
    // A cell an erase leaves.
    [[nodiscard]] VtCell erased() const { return m_kind.erases_in_colour ? blank() : VtCell{}; }
    // A row a scroll frees.
    [[nodiscard]] VtCell scrolled_blank() const
    {
        return m_kind.fill == ScrollFill::background ? blank() : VtCell{};
    }

    void feed_byte(unsigned char byte)
    {
        switch (m_state) {
        case State::escape:
            if (byte == '[') {
                m_state = State::csi;
                m_sequence.clear();
            } else if (byte == 'M') {
                reverse_line_feed();
                m_state = State::text;
            } else if (byte == '(') {
                m_state = State::charset;
            } else if (byte == ']') {
                m_state = State::osc;
                m_sequence.clear();
            } else {
                error("ESC " + std::string(1, static_cast<char>(byte)));
                m_state = State::text;
            }
            return;
        case State::csi:
            if (byte >= 0x40 && byte <= 0x7E) {
                m_state = State::text;
                control_sequence(static_cast<char>(byte));
            } else {
                m_sequence += static_cast<char>(byte);
            }
            return;
        case State::charset:
            if (byte == '0' || byte == 'B')
                m_line_drawing = byte == '0';
            else
                error("ESC ( " + std::string(1, static_cast<char>(byte)));
            m_state = State::text;
            return;
        case State::osc:
            if (byte == 0x1B)
                m_state = State::osc_escape;
            else if (byte < 0x20)
                error("control byte in OSC");
            else
                m_sequence += static_cast<char>(byte);
            return;
        case State::osc_escape:
            m_state = State::text;
            if (byte != '\\' || m_sequence.rfind("2;", 0) != 0)
                error("OSC " + m_sequence);
            else
                m_title = m_sequence.substr(2);
            return;
        case State::text:
            text_byte(byte);
            return;
        }
    }

    // The DEC line-drawing set's box lines.
    static char32_t line_drawing_glyph(unsigned char byte)
    {
        switch (byte) {
        case 'j':
            return U'┘';
        case 'k':
            return U'┐';
        case 'l':
            return U'┌';
        case 'm':
            return U'└';
        case 'n':
            return U'┼';
        case 'q':
            return U'─';
        case 't':
            return U'├';
        case 'u':
            return U'┤';
        case 'v':
            return U'┴';
        case 'w':
            return U'┬';
        case 'x':
            return U'│';
        default:
            return U'?';
        }
    }

    void text_byte(unsigned char byte)
    {
        if (m_utf8_left > 0) {
            if ((byte & 0xC0U) != 0x80U)
                error("broken UTF-8");
            m_code_point = (m_code_point << 6U) | (byte & 0x3FU);
            if (--m_utf8_left == 0)
                print(m_code_point);
            return;
        }
        if (byte == 0x1B) {
            m_state = State::escape;
        } else if (byte == '\r') {
            m_column = 0;
            m_pending_wrap = false;
        } else if (byte == '\n') {
            line_feed();
        } else if (byte < 0x20 || byte == 0x7F) {
            error("control byte " + std::to_string(byte));
        } else if (byte < 0x80) {
            print(m_line_drawing && byte >= 0x5F ? line_drawing_glyph(byte) : byte);
        } else if (!m_kind.utf8) {
            error("byte above 0x7F: " + std::to_string(byte));
        } else if ((byte & 0xE0U) == 0xC0U) {
            m_code_point = byte & 0x1FU;
            m_utf8_left = 1;
        } else if ((byte & 0xF0U) == 0xE0U) {
            m_code_point = byte & 0x0FU;
            m_utf8_left = 2;
        } else {
            error("unexpected UTF-8 lead " + std::to_string(byte));
        }
    }

    void print(char32_t glyph)
    {
        if (m_kind.ambiguous_wide && ambiguous(glyph))
            error("a glyph of ambiguous width: " + std::to_string(glyph));
        if (m_pending_wrap) {
            m_column = 0;
            line_feed();
        }
        at(m_row, m_column) = VtCell{glyph, m_foreground, m_background};
        if (m_column + 1 < m_columns)
            ++m_column;
        else
            m_pending_wrap = true;
    }

    void line_feed()
    {
        m_pending_wrap = false;
        if (m_row == m_bottom)
            delete_lines(m_top, 1);
        else if (m_row + 1 < m_rows)
            ++m_row;
    }

    void reverse_line_feed()
    {
        m_pending_wrap = false;
        if (m_row == m_top)
            insert_lines(m_top, 1);
        else if (m_row > 0)
            --m_row;
    }

    // Rows from row to the region's bottom move up by count.
    void delete_lines(int row, int count)
    {
        for (int target = row; target <= m_bottom; ++target) {
            for (int column = 0; column < m_columns; ++column)
                at(target, column) =
                    target + count <= m_bottom ? at(target + count, column) : scrolled_blank();
        }
    }

    void insert_lines(int row, int count)
    {
        for (int target = m_bottom; target >= row; --target) {
            for (int column = 0; column < m_columns; ++column)
                at(target, column) = target - count >= row ? at(target - count, column) : scrolled_blank();
        }
    }

    [[nodiscard]] std::vector<int> parameters(std::string_view text) const
    {
        std::vector<int> values;
        if (text.empty())
            return values;
        values.push_back(-1);
        for (const char byte : text) {
            if (byte == ';') {
                values.push_back(-1);
            } else if (byte >= '0' && byte <= '9') {
                values.back() = std::max(values.back(), 0) * 10 + (byte - '0');
            }
        }
        return values;
    }

    static int parameter(const std::vector<int>& values, std::size_t index, int fallback)
    {
        return index < values.size() && values[index] > 0 ? values[index] : fallback;
    }

    void control_sequence(char final)
    {
        if (!m_sequence.empty() && m_sequence.front() == '?') {
            if (m_sequence == "?25" && (final == 'h' || final == 'l'))
                m_cursor_visible = final == 'h';
            else
                error("private CSI " + m_sequence + final);
            return;
        }
        if (m_sequence.find_first_not_of("0123456789;") != std::string::npos) {
            error("CSI " + m_sequence + final);
            return;
        }
        const std::vector<int> values = parameters(m_sequence);
        const int first = parameter(values, 0, 1);
        if (final != 'm' && final != 'X')
            m_pending_wrap = false;
        switch (final) {
        case 'H':
            m_row = std::clamp(first, 1, m_rows) - 1;
            m_column = std::clamp(parameter(values, 1, 1), 1, m_columns) - 1;
            return;
        case 'A':
            m_row = std::max(m_row - first, 0);
            return;
        case 'B':
            m_row = std::min(m_row + first, m_rows - 1);
            return;
        case 'C':
            m_column = std::min(m_column + first, m_columns - 1);
            return;
        case 'D':
            m_column = std::max(m_column - first, 0);
            return;
        case 'J':
            if (m_sequence != "2")
                error("ED " + m_sequence);
            for (VtCell& cell : m_cells)
                cell = erased();
            return;
        case 'G':
            m_column = std::clamp(first, 1, m_columns) - 1;
            return;
        case 'K':
            if (!m_sequence.empty() && m_sequence != "0")
                error("EL " + m_sequence);
            for (int column = m_column; column < m_columns; ++column)
                at(m_row, column) = erased();
            return;
        case 'X':
            m_pending_wrap = false;
            for (int column = m_column; column < std::min(m_column + first, m_columns); ++column)
                at(m_row, column) = erased();
            return;
        case 'm':
            select_graphics(values);
            return;
        case 'r':
            set_region(values);
            return;
        case 'M':
        case 'L':
            if (m_row < m_top || m_row > m_bottom) {
                error("DL/IL outside the scroll region");
                return;
            }
            if (final == 'M')
                delete_lines(m_row, first);
            else
                insert_lines(m_row, first);
            m_column = 0;
            return;
        default:
            error("CSI " + m_sequence + final);
        }
    }

    void set_region(const std::vector<int>& values)
    {
        const int top = parameter(values, 0, 1);
        const int bottom = parameter(values, 1, m_rows);
        if (top >= bottom || bottom > m_rows) {
            error("bad DECSTBM");
            return;
        }
        m_top = top - 1;
        m_bottom = bottom - 1;
        m_row = 0;
        m_column = 0;
    }

    static int pc_colour_of_ansi(int ansi)
    {
        constexpr int pc_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        return pc_of_ansi[ansi & 7] + (ansi & 8);
    }

    int pc_colour_of_rgb(int red, int green, int blue)
    {
        for (std::size_t index = 0; index < vga_palette.size(); ++index) {
            const Rgb rgb = vga_palette[index];
            if (rgb.red == red && rgb.green == green && rgb.blue == blue)
                return static_cast<int>(index);
        }
        error("colour outside the VGA palette");
        return vt_default;
    }

    void select_graphics(const std::vector<int>& values)
    {
        if (values.empty()) {
            m_foreground = m_background = vt_default;
            return;
        }
        for (std::size_t index = 0; index < values.size(); ++index) {
            const int value = std::max(values[index], 0);
            if (value == 0) {
                m_foreground = m_background = vt_default;
            } else if ((value == 38 || value == 48) && index + 4 < values.size() && values[index + 1] == 2) {
                const int colour = pc_colour_of_rgb(values[index + 2], values[index + 3], values[index + 4]);
                (value == 38 ? m_foreground : m_background) = colour;
                index += 4;
            } else if (value >= 30 && value <= 37) {
                m_foreground = pc_colour_of_ansi(value - 30);
            } else if (value >= 90 && value <= 97) {
                m_foreground = pc_colour_of_ansi(value - 90 + 8);
            } else if (value >= 40 && value <= 47) {
                m_background = pc_colour_of_ansi(value - 40);
            } else if (value >= 100 && value <= 107) {
                m_background = pc_colour_of_ansi(value - 100 + 8);
            } else {
                error("SGR " + std::to_string(value));
            }
        }
    }

    // The glyphs of code page 437 Unicode gives an ambiguous East Asian
    // width, by their blocks; enough for the screens the tests make.
    static bool ambiguous(char32_t glyph)
    {
        const auto within = [glyph](char32_t low, char32_t high) { return glyph >= low && glyph <= high; };
        return within(0x2500, 0x254B) || within(0x2550, 0x2573) || within(0x2580, 0x258F) ||
               within(0x2592, 0x2595) || within(0x2190, 0x2199) || within(0x0391, 0x03C9) ||
               glyph == 0x00B0 || glyph == 0x00B1 || glyph == 0x00E9;
    }

    int m_columns;
    int m_rows;
    int m_top = 0;
    int m_bottom;
    VtKind m_kind;
    std::vector<VtCell> m_cells;
    int m_row = 0;
    int m_column = 0;
    bool m_pending_wrap = false;
    bool m_cursor_visible = true;
    int m_foreground = vt_default;
    int m_background = vt_default;
    State m_state = State::text;
    std::string m_sequence;
    std::string m_title;
    bool m_line_drawing = false;
    char32_t m_code_point = 0;
    int m_utf8_left = 0;
    std::vector<std::string> m_errors;
};

} // namespace selfdoc::vt

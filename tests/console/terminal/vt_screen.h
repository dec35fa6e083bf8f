// A tiny VT terminal for the tests: just the sequences the terminal backend
// emits (CUP, CUF, CUB, CR, LF, ED, ECH, SGR, DECSTBM, DL, IL, cursor
// visibility, UTF-8 text), with autowrap and background colour erase as
// real terminals do them. Anything else it reports as an error, so a test
// sees every sequence the backend should not have sent.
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

struct VtCell {
    char32_t glyph = U' ';
    int foreground = vt_default;
    int background = vt_default;
};

class VtScreen {
public:
    VtScreen(int columns, int rows, ScrollFill fill = ScrollFill::background)
        : m_columns(columns), m_rows(rows), m_bottom(rows - 1), m_fill(fill),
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

private:
    enum class State { text, escape, csi };

    VtCell& at(int row, int column) { return m_cells.at(static_cast<std::size_t>(row * m_columns + column)); }

    void error(std::string what) { m_errors.push_back(std::move(what)); }

    [[nodiscard]] VtCell blank() const { return VtCell{U' ', m_foreground, m_background}; }
    // A row a scroll frees.
    [[nodiscard]] VtCell scrolled_blank() const
    {
        return m_fill == ScrollFill::background ? blank() : VtCell{};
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
        case State::text:
            text_byte(byte);
            return;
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
            print(byte);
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
                cell = blank();
            return;
        case 'X':
            m_pending_wrap = false;
            for (int column = m_column; column < std::min(m_column + first, m_columns); ++column)
                at(m_row, column) = blank();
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

    int m_columns;
    int m_rows;
    int m_top = 0;
    int m_bottom;
    ScrollFill m_fill;
    std::vector<VtCell> m_cells;
    int m_row = 0;
    int m_column = 0;
    bool m_pending_wrap = false;
    bool m_cursor_visible = true;
    int m_foreground = vt_default;
    int m_background = vt_default;
    State m_state = State::text;
    std::string m_sequence;
    char32_t m_code_point = 0;
    int m_utf8_left = 0;
    std::vector<std::string> m_errors;
};

} // namespace selfdoc::vt

#include "console/terminal/presenter.h"

#include "console/terminal/ascii_glyphs.h"
#include "console/terminal/glyphs.h"

namespace selfdoc {
namespace {

// A longer run of unchanged cells is always cheaper to move over than to
// write again.
constexpr int longest_rewrite = 6;
constexpr int most_scrolls = 3;
// From this many blank cells on, erasing them and moving past is shorter
// than writing spaces.
constexpr int shortest_erase = 12;

// How many cells from column on are blank in the same background.
int blank_run(const LookRow& target, int column, int to)
{
    const Look first = target[column];
    int end = column;
    while (end < to && first.glyph == ' ' && target[end] == first)
        ++end;
    return end - column;
}

// The cells of the row in [from, to) that differ, written; row is the
// terminal's.
void write_cells(FrameWriter& writer, int row, const LookRow& shown, const LookRow& target, int from, int to)
{
    for (int column = from; column < to; ++column) {
        const Look want = target[column];
        if (want == shown[column])
            continue;
        const int blanks = blank_run(target, column, to);
        if (blanks >= shortest_erase) {
            writer.move_to(row, column);
            writer.erase(want, blanks);
            column += blanks - 1;
            continue;
        }
        const TerminalState state = writer.state();
        const int gap = column - state.column;
        bool rewrite = false;
        if (state.row == row && gap > 0 && gap < longest_rewrite) {
            ByteBuffer moved_bytes;
            FrameWriter moved = writer.trial(moved_bytes);
            moved.move_to(row, column);
            ByteBuffer rewritten_bytes;
            FrameWriter rewritten = writer.trial(rewritten_bytes);
            for (int skipped = state.column; skipped < column; ++skipped)
                rewritten.put(target[skipped]);
            rewrite = rewritten.size() < moved.size();
        }
        if (rewrite) {
            for (int skipped = state.column; skipped < column; ++skipped)
                writer.put(target[skipped]);
        } else {
            writer.move_to(row, column);
        }
        writer.put(want);
    }
}

// Where the blank run that ends the row starts, all in one background.
int blank_tail_start(const LookRow& target)
{
    int start = screen_columns;
    while (start > 0) {
        const Look look = target[start - 1];
        if (look.glyph != ' ' || look.background != target.back().background)
            break;
        --start;
    }
    return start;
}

// The row written from column 0 to erase_from, then erased to its end.
void write_erasing(FrameWriter& writer, int row, const LookRow& shown, const LookRow& target, int erase_from)
{
    write_cells(writer, row, shown, target, 0, erase_from);
    writer.move_to(row, erase_from);
    writer.erase(target.back(), screen_columns - erase_from);
}

void write_row(FrameWriter& writer, int row, const LookRow& shown, const LookRow& target)
{
    if (shown == target)
        return;
    int erase_from = blank_tail_start(target);
    while (erase_from < screen_columns && shown[erase_from] == target[erase_from])
        ++erase_from;
    if (erase_from < screen_columns) {
        ByteBuffer cells_bytes;
        FrameWriter cells_only = writer.trial(cells_bytes);
        write_cells(cells_only, row, shown, target, 0, screen_columns);
        ByteBuffer erasing_bytes;
        FrameWriter erasing = writer.trial(erasing_bytes);
        write_erasing(erasing, row, shown, target, erase_from);
        if (erasing.size() < cells_only.size()) {
            write_erasing(writer, row, shown, target, erase_from);
            return;
        }
    }
    write_cells(writer, row, shown, target, 0, screen_columns);
}

// The screen's rows from first_row on, on the terminal's rows from its top.
void write_changes(FrameWriter& writer, const LookGrid& shown, const LookGrid& target, int first_row)
{
    for (int row = first_row; row < screen_rows; ++row)
        write_row(writer, row - first_row, shown[row], target[row]);
}

// The grid as the terminal shows it after the move: the freed rows blank in
// the terminal's default colours where that is known, of unknown looks
// where not.
void scroll_grid(LookGrid& grid, ScrollMove move, bool freed_known)
{
    LookRow blank{};
    blank.fill(freed_known ? default_blank : unknown_look);
    if (move.shift > 0) {
        for (int row = move.top; row <= move.bottom; ++row) {
            const int source = row + move.shift;
            grid[row] = source <= move.bottom ? grid[source] : blank;
        }
        return;
    }
    for (int row = move.bottom; row >= move.top; --row) {
        const int source = row + move.shift;
        grid[row] = source >= move.top ? grid[source] : blank;
    }
}

// The length of the output that writes the changes, from the writer's state.
size_t cost_of_changes(const FrameWriter& writer, const LookGrid& shown, const LookGrid& target,
                       int first_row)
{
    ByteBuffer counter;
    FrameWriter trial = writer.trial(counter);
    write_changes(trial, shown, target, first_row);
    return trial.size();
}

// The title row's text without the blanks around it, in glyphs the
// terminal can show: never a control byte.
void append_title_text(ByteBuffer& out, const LookRow& row, GlyphSet glyphs)
{
    int start = 0;
    int end = screen_columns;
    while (start < end && row[start].glyph == ' ')
        ++start;
    while (end > start && row[end - 1].glyph == ' ')
        --end;
    for (int column = start; column < end; ++column) {
        if (glyphs == GlyphSet::ascii)
            out.append_byte(static_cast<uint8_t>(ascii_glyph(row[column].glyph)));
        else
            append_glyph(out, row[column].glyph);
    }
}

} // namespace

FrameWriter Presenter::pen(ByteBuffer& out) const
{
    return FrameWriter(m_traits, m_view, m_state, out);
}

void Presenter::set_traits(TerminalTraits traits)
{
    m_traits = traits;
    forget();
}

void Presenter::set_view(TerminalView view)
{
    m_view = view;
    forget();
}

// For each shift, each longest band of target rows that the shown rows
// repeat shifted, and that differ from what stands there now. Only the
// rows the terminal shows take part.
void Presenter::find_scroll_candidates()
{
    m_candidate_count = 0;
    const int first = m_view.first_row;
    for (int shift = -(screen_rows - 1); shift < screen_rows; ++shift) {
        if (shift == 0)
            continue;
        int run_start = -1;
        int gained = 0;
        for (int row = first; row <= screen_rows; ++row) {
            const int source = row + shift;
            const bool matches = row < screen_rows && source >= first && source < screen_rows &&
                                 m_target[row] == m_shown[source];
            if (matches) {
                if (run_start < 0)
                    run_start = row;
                if (m_target[row] != m_shown[row])
                    ++gained;
                continue;
            }
            if (run_start >= 0 && gained > 0 && m_candidate_count < m_candidates.size()) {
                const int run_end = row - 1;
                m_candidates[m_candidate_count++] = shift > 0 ? ScrollMove{run_start, run_end + shift, shift}
                                                              : ScrollMove{run_start + shift, run_end, shift};
            }
            run_start = -1;
            gained = 0;
        }
    }
}

void Presenter::plan_scrolls(FrameWriter& writer)
{
    const int first = m_view.first_row;
    for (int round = 0; round < most_scrolls; ++round) {
        size_t best_cost = cost_of_changes(writer, m_shown, m_target, first);
        bool found = false;
        ScrollMove best{};
        find_scroll_candidates();
        for (size_t index = 0; index < m_candidate_count; ++index) {
            const ScrollMove move = m_candidates[index];
            ByteBuffer counter;
            FrameWriter trial = writer.trial(counter);
            const bool freed_known = trial.scroll(move.top - first, move.bottom - first, move.shift);
            m_trial = m_shown;
            scroll_grid(m_trial, move, freed_known);
            const size_t cost = trial.size() + cost_of_changes(trial, m_trial, m_target, first);
            if (cost < best_cost) {
                best_cost = cost;
                best = move;
                found = true;
            }
        }
        if (!found)
            return;
        const bool freed_known = writer.scroll(best.top - first, best.bottom - first, best.shift);
        scroll_grid(m_shown, best, freed_known);
    }
}

void Presenter::present_title(ByteBuffer& out)
{
    if (m_view.first_row == 0 || (m_title_known && m_title == m_target[0]))
        return;
    out.append("\x1b]2;");
    append_title_text(out, m_target[0], m_traits.glyphs);
    out.append("\x1b\\");
    m_title = m_target[0];
    m_title_known = true;
}

void Presenter::present(const CellGrid& cells, CursorPosition cursor, ByteBuffer& out)
{
    looks_of(cells, m_target);
    present_title(out);
    FrameWriter writer = pen(out);
    if (!m_known) {
        writer.clear_screen();
        for (LookRow& row : m_shown)
            row.fill(default_blank);
    } else if (!(m_shown == m_target)) {
        plan_scrolls(writer);
    }
    const int first = m_view.first_row;
    write_changes(writer, m_shown, m_target, first);
    writer.move_to(cursor.row > first ? cursor.row - first : 0, cursor.column);
    m_shown = m_target;
    m_known = true;
    m_state = writer.state();
}

void Presenter::adopt(const CellGrid& cells)
{
    looks_of(cells, m_shown);
}

void Presenter::forget()
{
    m_known = false;
    m_title_known = false;
    m_state = TerminalState{};
}

} // namespace selfdoc

#include "console/terminal/presenter.h"

#include <optional>
#include <vector>

namespace selfdoc {
namespace {

// A longer run of unchanged cells is always cheaper to move over than to
// write again.
constexpr int longest_rewrite = 6;
constexpr int most_scrolls = 3;
// From this many blank cells on, erasing them and moving past is shorter
// than writing spaces.
constexpr int shortest_erase = 12;

struct ScrollMove {
    int top = 0;
    int bottom = 0;
    int shift = 0; // up when positive
    std::uint8_t fill = default_colour;
};

// How many cells from column on are blank in the same background.
int blank_run(const LookRow& target, int column, int to)
{
    const Look first = target.at(static_cast<std::size_t>(column));
    int end = column;
    while (end < to && first.glyph == ' ' && target.at(static_cast<std::size_t>(end)) == first)
        ++end;
    return end - column;
}

// The cells of the row in [from, to) that differ, written.
void write_cells(FrameWriter& writer, int row, const LookRow& shown, const LookRow& target, int from, int to)
{
    for (int column = from; column < to; ++column) {
        const Look want = target.at(static_cast<std::size_t>(column));
        if (want == shown.at(static_cast<std::size_t>(column)))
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
        if (state.row == row && gap > 0 && gap < longest_rewrite) {
            FrameWriter moved = writer.fork();
            moved.move_to(row, column);
            FrameWriter rewritten = writer.fork();
            for (int skipped = state.column; skipped < column; ++skipped)
                rewritten.put(target.at(static_cast<std::size_t>(skipped)));
            writer.absorb(rewritten.size() < moved.size() ? rewritten : moved);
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
        const Look look = target.at(static_cast<std::size_t>(start - 1));
        if (look.glyph != ' ' || look.background != target.back().background)
            break;
        --start;
    }
    return start;
}

void write_row(FrameWriter& writer, int row, const LookRow& shown, const LookRow& target)
{
    if (shown == target)
        return;
    FrameWriter cells_only = writer.fork();
    write_cells(cells_only, row, shown, target, 0, screen_columns);
    int erase_from = blank_tail_start(target);
    while (erase_from < screen_columns &&
           shown.at(static_cast<std::size_t>(erase_from)) == target.at(static_cast<std::size_t>(erase_from)))
        ++erase_from;
    if (erase_from >= screen_columns) {
        writer.absorb(cells_only);
        return;
    }
    FrameWriter erasing = writer.fork();
    write_cells(erasing, row, shown, target, 0, erase_from);
    erasing.move_to(row, erase_from);
    erasing.erase(target.back(), screen_columns - erase_from);
    writer.absorb(erasing.size() < cells_only.size() ? erasing : cells_only);
}

void write_changes(FrameWriter& writer, const LookGrid& shown, const LookGrid& target)
{
    for (int row = 0; row < screen_rows; ++row)
        write_row(writer, row, shown.at(static_cast<std::size_t>(row)),
                  target.at(static_cast<std::size_t>(row)));
}

// The grid as the terminal shows it after the move.
LookGrid scrolled(const LookGrid& grid, ScrollMove move)
{
    LookGrid result = grid;
    LookRow blank{};
    blank.fill(Look{' ', 0, move.fill});
    for (int row = move.top; row <= move.bottom; ++row) {
        const int source = row + move.shift;
        result.at(static_cast<std::size_t>(row)) =
            source >= move.top && source <= move.bottom ? grid.at(static_cast<std::size_t>(source)) : blank;
    }
    return result;
}

// The moves that would put rows of the target in place: for each shift,
// each longest band of target rows that the shown rows repeat shifted, and
// that differ from what stands there now.
std::vector<ScrollMove> scroll_candidates(const LookGrid& shown, const LookGrid& target)
{
    std::vector<ScrollMove> moves;
    for (int shift = -(screen_rows - 1); shift < screen_rows; ++shift) {
        if (shift == 0)
            continue;
        int run_start = -1;
        int gained = 0;
        for (int row = 0; row <= screen_rows; ++row) {
            const int source = row + shift;
            const bool matches =
                row < screen_rows && source >= 0 && source < screen_rows &&
                target.at(static_cast<std::size_t>(row)) == shown.at(static_cast<std::size_t>(source));
            if (matches) {
                if (run_start < 0)
                    run_start = row;
                if (target.at(static_cast<std::size_t>(row)) != shown.at(static_cast<std::size_t>(row)))
                    ++gained;
                continue;
            }
            if (run_start >= 0 && gained > 0) {
                const int run_end = row - 1;
                moves.push_back(shift > 0 ? ScrollMove{run_start, run_end + shift, shift}
                                          : ScrollMove{run_start + shift, run_end, shift});
            }
            run_start = -1;
            gained = 0;
        }
    }
    return moves;
}

// The background the target gives the first row a move frees.
std::uint8_t fill_for(const LookGrid& target, const ScrollMove& move)
{
    const int freed = move.shift > 0 ? move.bottom - move.shift + 1 : move.top;
    const int row = freed < move.top ? move.top : freed;
    return target.at(static_cast<std::size_t>(row)).back().background;
}

// The length of the output that writes the changes, from the writer's state.
std::size_t cost_of_changes(const FrameWriter& writer, const LookGrid& shown, const LookGrid& target)
{
    FrameWriter trial = writer.fork();
    write_changes(trial, shown, target);
    return trial.size();
}

} // namespace

void Presenter::plan_scrolls(FrameWriter& writer, const LookGrid& target)
{
    for (int round = 0; round < most_scrolls; ++round) {
        std::size_t best_cost = cost_of_changes(writer, m_shown, target);
        std::optional<ScrollMove> best;
        std::vector<ScrollMove> moves = scroll_candidates(m_shown, target);
        if (m_coloured_fill)
            moves.push_back(ScrollMove{1, screen_rows - 2, screen_rows - 2}); // blanks the text window
        for (ScrollMove move : moves) {
            if (m_coloured_fill)
                move.fill = fill_for(target, move);
            FrameWriter trial = writer.fork();
            trial.scroll(move.top, move.bottom, move.shift, move.fill);
            const std::size_t cost = trial.size() + cost_of_changes(trial, scrolled(m_shown, move), target);
            if (cost < best_cost) {
                best_cost = cost;
                best = move;
            }
        }
        if (!best)
            return;
        writer.scroll(best->top, best->bottom, best->shift, best->fill);
        m_shown = scrolled(m_shown, *best);
    }
}

std::string Presenter::present(const CellGrid& cells, CursorPosition cursor)
{
    const LookGrid target = looks_of(cells);
    FrameWriter writer(m_mode, m_state);
    const bool changes = !m_known || m_shown != target;
    if (!m_known) {
        writer.clear_screen();
        for (LookRow& row : m_shown)
            row.fill(default_blank);
    } else if (changes) {
        plan_scrolls(writer, target);
    }
    write_changes(writer, m_shown, target);
    writer.place_cursor(cursor.row, cursor.column);
    m_shown = target;
    m_known = true;
    m_state = writer.state();
    return writer.bytes();
}

void Presenter::forget()
{
    m_known = false;
    m_state = TerminalState{};
}

} // namespace selfdoc

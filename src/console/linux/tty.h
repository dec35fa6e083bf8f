// The controlling terminal itself: /dev/tty in raw mode, reads that wait
// with a timeout, whole writes, the window size, and the terminal given back
// on every way out: a return, every signal that ends the program (a crash
// from stack exhaustion too, on a stack of its own), a stop (after which it
// is taken again). Trivially destructible, so that it can live in static
// storage: whoever opens it gives it back with restore().
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace selfdoc {

struct TerminalSize {
    int columns = 0;
    int rows = 0;

    friend constexpr bool operator==(TerminalSize, TerminalSize) = default;
};

struct TtyInput {
    size_t count = 0;     // bytes read into the buffer
    bool ended = false;   // hung up: no input will ever come
    bool resized = false; // the window changed size since the last read
    bool resumed = false; // the program was continued (after a stop, or not)
};

class Tty {
public:
    // What a signal sends before the mode goes back, through write_all:
    // ending, the program ends right after; otherwise it stops. Runs in a
    // signal handler, with every other signal held back.
    using WayOut = void (*)(void* context, bool ending);

    constexpr Tty() = default;
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    // Opens the controlling terminal; false with the reason (a text that
    // lives for the whole run) when there is none. Changes nothing on it.
    bool open(const char*& reason);
    // Raw mode, with the handlers that give the terminal back when a signal
    // ends or stops the program. A signal the program was started with
    // ignored stays ignored.
    void enter_raw();
    // Raw mode again once the terminal was given back for a stop; the mode
    // the shell left is what goes back next. False, and nothing changed,
    // when it was never given back (a SIGCONT without a stop).
    bool take_again();
    static void set_way_out(WayOut way_out, void* context);
    // The saved mode back, the handlers gone, the terminal closed.
    void restore();

    // The characters with which the terminal itself would raise SIGINT and
    // SIGTSTP in the mode it was found in; 0 for none.
    [[nodiscard]] static uint8_t interrupt_character();
    [[nodiscard]] static uint8_t suspend_character();
    // Sends the program a signal, as the terminal would.
    static void raise(int signal);

    // Waits up to timeout_ms (-1: for ever) for input, a resize, a continue
    // or a hang-up; reads at most capacity bytes.
    [[nodiscard]] TtyInput read(uint8_t* buffer, size_t capacity, int timeout_ms);
    // False when the terminal is gone.
    bool write_all(const uint8_t* bytes, size_t length) const;
    [[nodiscard]] TerminalSize size() const;

private:
    int m_fd = -1;
    bool m_raw = false;
};

} // namespace selfdoc

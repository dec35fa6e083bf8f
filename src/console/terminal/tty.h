// The controlling terminal itself: /dev/tty in raw mode, reads that wait
// with a timeout, whole writes, the window size, and the terminal given back
// on every way out (a return, exit, a termination or crash signal).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace selfdoc {

struct TerminalSize {
    int columns = 0;
    int rows = 0;

    friend constexpr bool operator==(TerminalSize, TerminalSize) = default;
};

struct TtyInput {
    std::string bytes;
    bool ended = false;   // hung up: no input will ever come
    bool resized = false; // the window changed size since the last read
};

class Tty {
public:
    Tty() = default;
    ~Tty();
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    // Opens the controlling terminal; false with the reason when there is
    // none. Changes nothing on the terminal.
    bool open(std::string& error);
    // Raw mode, with the handlers that give the terminal back when a signal
    // ends the program: they send the way-out bytes and the saved mode.
    void enter_raw();
    // The bytes a way out by signal or exit sends before the mode goes back.
    static void set_way_out(std::string_view bytes);
    // The saved mode back, the handlers gone, the terminal closed.
    void restore();

    // Waits up to timeout_ms (-1: for ever) for input, a resize or a hang-up.
    [[nodiscard]] TtyInput read(int timeout_ms);
    // False when the terminal is gone.
    bool write_all(std::string_view bytes);
    [[nodiscard]] TerminalSize size() const;

private:
    int m_fd = -1;
    bool m_raw = false;
};

// A monotonic clock in milliseconds, for the key decoder's Esc wait.
[[nodiscard]] std::int64_t monotonic_ms();

} // namespace selfdoc

// The controlling terminal itself: /dev/tty in raw mode, reads that wait
// with a timeout, whole writes, the window size, and the terminal given back
// on every way out: a return, a termination or crash signal, a stop (after
// which it is taken again).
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
    bool resumed = false; // the program was stopped and goes on now
};

class Tty {
public:
    // The most way-out bytes a signal can send.
    static constexpr size_t way_out_capacity = 128;

    Tty() = default;
    ~Tty();
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    // Opens the controlling terminal; false with the reason (a text that
    // lives for the whole run) when there is none. Changes nothing on it.
    bool open(const char*& reason);
    // Raw mode, with the handlers that give the terminal back when a signal
    // ends or stops the program: they send the way-out bytes and the saved
    // mode.
    void enter_raw();
    // Raw mode again, after the program was stopped and continued.
    void take_again();
    // The bytes a way out by signal sends before the mode goes back.
    static void set_way_out(const uint8_t* bytes, size_t length);
    // The saved mode back, the handlers gone, the terminal closed.
    void restore();

    // Waits up to timeout_ms (-1: for ever) for input, a resize, a continue
    // after a stop or a hang-up; reads at most capacity bytes.
    [[nodiscard]] TtyInput read(uint8_t* buffer, size_t capacity, int timeout_ms);
    // False when the terminal is gone.
    bool write_all(const uint8_t* bytes, size_t length);
    [[nodiscard]] TerminalSize size() const;

private:
    int m_fd = -1;
    bool m_raw = false;
};

} // namespace selfdoc

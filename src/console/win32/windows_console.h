// The PC screen presented on a Windows console: key events in, the 80 x 25
// frame out through the console's own cell buffer, the system's files for
// print, the document's title in the console's title, and the console's
// input mode, colour table, title and cursor given back on every way out
// (quitting, Ctrl+Break, the window closed).
#pragma once

#include <stdint.h>
#include <windows.h>

#include "console/video/screen_console.h"
#include "console/windows/console_frame.h"
#include "console/windows/console_window.h"
#include "console/windows/key_queue.h"

namespace selfdoc {

class WindowsConsole final : public ScreenConsole {
public:
    WindowsConsole() = default;
    ~WindowsConsole();
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    // Takes over the console, titled title. False, with the reason and
    // nothing touched, when the program has none.
    bool start(const char*& reason, const wchar_t* title);
    // Presents the last frame and gives the console back, the cursor at the
    // start of row 23, above the blank bottom row.
    void finish();

    // Presents the frame when no input is pending, then waits for a key.
    // While the window is too small to show the screen, keys are dropped,
    // but Esc still quits. Ends when the console goes away.
    KeyRead read_key() override;
    // To the standard output: onto the screen when that is the console,
    // into the redirection otherwise.
    void display_string(const uint8_t* text) override;
    bool create_file(const char* name, FileHandle& handle) override;
    bool open_file(const char* name, FileHandle& handle) override;
    int32_t write_file(FileHandle handle, const uint8_t* bytes, uint16_t count) override;
    bool close_file(FileHandle handle) override;
    [[nodiscard]] FileTrouble file_trouble() const override;

    // A control event, on the thread the system calls the handler on:
    // Ctrl+C into the input, or the console given back and the program
    // ended. False for an event that is not the viewer's.
    bool control(uint32_t event);

private:
    // Takes the input records that wait; with wait, at least one.
    void take_input(bool wait);
    void take_record(const INPUT_RECORD& record);
    // Follows a change of the window: the notice, or a full repaint.
    void check_size();
    void present();
    void show_notice();
    void clear_window();
    void size_own_console();
    void set_colour_table(const ColourTable& table);
    // The input mode, the colours, the title and the cursor as they were;
    // the cursor where the way out leaves it. Once.
    void give_back();

    CellGrid m_shown{};
    CursorPosition m_shown_cursor{};
    bool m_shown_known = false;
    ScreenPlacement m_placement{};
    bool m_placed = false;
    KeyQueue m_keys;
    // Counts what asks for the frame to be presented anew: window changes.
    int m_window_changes = 0;

    HANDLE m_input = INVALID_HANDLE_VALUE;
    HANDLE m_output = INVALID_HANDLE_VALUE;
    HANDLE m_standard_output = INVALID_HANDLE_VALUE;
    bool m_standard_output_is_console = false;
    DWORD m_input_mode = 0;
    CONSOLE_CURSOR_INFO m_cursor_info{};
    ColourTable m_colours{};
    bool m_colours_saved = false;
    bool m_title_saved = false;
    // Held while the console is drawn on or given back, so that a way out
    // on the handler's thread never meets a frame half written.
    SRWLOCK m_lock = SRWLOCK_INIT;
    bool m_started = false;
    bool m_given_back = false;
    bool m_finished = false;
    bool m_ended = false;
};

} // namespace selfdoc

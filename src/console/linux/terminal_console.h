// The PC screen presented on the controlling terminal: raw keyboard in,
// the 80 x 25 frame out on the terminal's alternate screen (rows 1 to 24
// on a terminal of 24 rows, the title in the window's title), the host's
// files for print, and the terminal restored on every way out, the last
// view left on the shell's screen. Constant-initialized and trivially
// destructible, so that the program keeps it in static storage and not on
// its stack; whoever starts it finishes it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "console/linux/tty.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/presenter.h"
#include "console/terminal/terminal_codes.h"
#include "console/video/screen_console.h"

namespace selfdoc {

class TerminalConsole final : public ScreenConsole {
public:
    constexpr TerminalConsole() = default;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // Takes over the controlling terminal for the program started as
    // program (its argv[0], which the size notice names). False, with the
    // reason and nothing touched, when there is none.
    bool start(const char* program, const char*& reason);
    // Gives the terminal back: the last view written onto the shell's
    // screen, the cursor at the start of the blank row below it.
    void finish();
    // Whether the viewer waits for a command: only then do the terminal's
    // interrupt and suspend characters raise their signals; in a prompt
    // they are keys like any other.
    void set_command_awaited(bool awaited) { m_command_awaited = awaited; }

    // Presents the frame when no key is pending, then waits for one. Ends
    // when the terminal goes away. While the terminal is too small to show
    // the screen, keys are dropped, but Esc still quits.
    KeyRead read_key() override;
    // To the standard output: onto the screen when that is the terminal,
    // into the redirection otherwise.
    void display_string(const uint8_t* text) override;
    bool create_file(const char* name, FileHandle& handle) override;
    bool open_file(const char* name, FileHandle& handle) override;
    int32_t write_file(FileHandle handle, const uint8_t* bytes, uint16_t count) override;
    // After every print the whole frame is painted anew.
    bool close_file(FileHandle handle) override;
    [[nodiscard]] FileTrouble file_trouble() const override;

private:
    // The most bytes one read takes from the terminal.
    static constexpr size_t read_capacity = 4096;

    // Reads what the terminal sends within timeout_ms (-1: until something
    // comes) and decodes it.
    void take_input(int timeout_ms);
    // Follows a change of the window's size: the notice, or a full repaint
    // in the view the size allows.
    void check_size();
    // After a stop: the terminal taken again and painted anew.
    void resume();
    void present();
    void send(const ByteBuffer& bytes);
    void send(const char* text);
    // Acts on the terminal's answers to the startup queries: the kitty
    // keyboard mode, glyphs of ambiguous width drawn wide.
    void answer_replies();
    // The terminal's interrupt or suspend character, carried out.
    bool job_control(Key key);
    // The next key to carry out, if one is pending and may be.
    bool next_key(Key& key);
    // The way out, sent from a signal handler or at the end: ending, the
    // last view too.
    void write_way_out(bool ending);
    static void way_out(void* context, bool ending);
    [[nodiscard]] TakenModes taken_modes() const;

    // The frame's bytes, and those of the way out, which comes last.
    OwnedBytes<Presenter::frame_capacity> m_frame;
    Tty m_tty;
    KeyDecoder m_decoder;
    Presenter m_presenter;
    TerminalSize m_size{};
    uint8_t m_input[read_capacity] = {};
    const char* m_program = nullptr;
    // Counts what asks for the frame to be presented anew: resizes, resumes.
    int m_screen_changes = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_ended = false;
    bool m_small = false;
    bool m_kitty = false;
    bool m_title_pushed = false;
    // A frame was presented: a way out has a view to leave.
    bool m_viewed = false;
    bool m_command_awaited = true;
    bool m_stdout_is_terminal = false;
};

} // namespace selfdoc

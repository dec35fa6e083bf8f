// The PC screen presented on the controlling terminal: raw keyboard in,
// the 80 x 25 frame out, the host's files for print, and the terminal
// restored on every way out.
#pragma once

#include <stdint.h>

#include "console/linux/tty.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/presenter.h"
#include "console/video/screen_console.h"

namespace selfdoc {

class TerminalConsole final : public ScreenConsole {
public:
    TerminalConsole();
    ~TerminalConsole();
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // Takes over the controlling terminal. False, with the reason and
    // nothing touched, when there is none.
    bool start(const char*& reason);
    // Presents the last frame and gives the terminal back, the cursor at
    // the start of the blank bottom row.
    void finish();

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
    // Reads what the terminal sends within timeout_ms (-1: until something
    // comes) and decodes it.
    void take_input(int timeout_ms);
    // Follows a change of the window's size: the notice, or a full repaint.
    void check_size();
    // After a stop: the terminal taken again and painted anew.
    void resume();
    void present();
    void send(const ByteBuffer& bytes);
    void send(const char* text);
    // The keyboard mode to the kitty protocol once the terminal has said it
    // speaks it.
    void answer_replies();
    // What every way out but quitting sends (a signal, an unfinished
    // return): the modes back and the screen left.
    void append_way_out(ByteBuffer& out) const;
    // What a signal sends to leave the terminal as it was.
    void update_way_out();
    // The next key to carry out, if one is pending and may be.
    bool next_key(Key& key);

    ByteBuffer m_frame;
    Tty m_tty;
    KeyDecoder m_decoder;
    Presenter m_presenter{ColourMode::sixteen};
    TerminalSize m_size{};
    // Counts what asks for the frame to be presented anew: resizes, resumes.
    int m_screen_changes = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_ended = false;
    bool m_small = false;
    bool m_kitty = false;
    bool m_stdout_is_terminal = false;
};

} // namespace selfdoc

// The in-memory PC presented on the controlling terminal: raw keyboard in,
// the 80 x 25 frame out, the terminal restored on every way out.
#pragma once

#include <string>

#include "console/memory/memory_pc.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/presenter.h"
#include "console/terminal/tty.h"

namespace selfdoc {

class TerminalConsole : public MemoryPc {
public:
    TerminalConsole();
    ~TerminalConsole() override;
    TerminalConsole(const TerminalConsole&) = delete;
    TerminalConsole& operator=(const TerminalConsole&) = delete;

    // Takes over the controlling terminal. False, with the reason in error
    // and nothing touched, when there is none.
    bool start(std::string& error);
    // Presents the frame when no key is pending, then waits for one. Ends
    // when the terminal goes away.
    KeyRead read_key() override;
    // To the standard output: onto the screen when that is the terminal,
    // into the redirection otherwise.
    void display_string(const std::uint8_t* text) override;
    // Print reaches the host's files, devices and print spooler.
    bool create_file(const char* name, FileHandle& handle) override;
    bool open_file(const char* name, FileHandle& handle) override;
    std::int32_t write_file(FileHandle handle, const std::uint8_t* bytes, std::uint16_t count) override;
    void close_file(FileHandle handle) override;
    // Presents the last frame and gives the terminal back.
    void finish();

private:
    // Reads what the terminal sends within timeout_ms (-1: until something
    // comes) and decodes it.
    void take_input(int timeout_ms);
    // Follows a change of the window's size: the notice, or a full repaint.
    void check_size();
    void present();
    void send(std::string_view bytes);
    // The keyboard mode to the kitty protocol once the terminal has said it
    // speaks it.
    void answer_replies();
    // What a signal or exit sends to leave the terminal as it was.
    void update_way_out();

    Tty m_tty;
    KeyDecoder m_decoder;
    Presenter m_presenter{ColourMode::sixteen};
    bool m_fills_with_background = false;
    TerminalSize m_size{};
    bool m_started = false;
    bool m_finished = false;
    bool m_ended = false;
    bool m_small = false;
    bool m_kitty = false;
    bool m_stdout_is_terminal = false;
};

} // namespace selfdoc

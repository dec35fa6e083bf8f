// The in-memory PC presented on the controlling terminal: raw keyboard in,
// the 80 x 25 frame out, the terminal restored on every way out.
#pragma once

#include <string>

#include "console/memory_pc.h"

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
    // Presents the last frame and gives the terminal back.
    void finish();
};

}  // namespace selfdoc

// The spine of the viewer: start-up, the command chain with its four
// re-entry points, the key and handler tables, and quitting.
#pragma once

#include <array>
#include <cstdint>

#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

// A command handler; only the jump-mark handler uses the mark character.
using CommandHandler = ResumeAt (*)(Viewer& viewer, std::uint8_t mark);

inline constexpr std::size_t command_key_count = 13;
inline constexpr std::size_t function_key_position = 13;

// Scan codes of the command keys; a key's position is its handler's.
extern const std::array<std::uint8_t, command_key_count> command_keys;
extern const std::array<CommandHandler, command_key_count + 1> command_handlers;

struct Command {
    std::uint8_t position = 0; // 0 to 13
    std::uint8_t mark = 0;     // the mark character, for position 13
};

// Which command a scan code starts; false for keys that are no command.
bool command_for_scan(std::uint8_t scan, Command& command);
// Waits for a command key; false when no key will ever come again.
bool read_command(Viewer& viewer, Command& command);

// Applies a colour code that stands at the document's very first byte.
void restart_view(Viewer& viewer);
// Runs the chain from the given point until it is left.
void run_chain(Viewer& viewer, ResumeAt point);
// The program's one entry into the chain; returns once the viewer quits or
// the keyboard is gone.
void start_viewer(Viewer& viewer);
ResumeAt quit_viewer(Viewer& viewer, std::uint8_t mark);

} // namespace selfdoc

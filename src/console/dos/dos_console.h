// The console services on a PC under DOS: the BIOS video and keyboard
// services and the DOS file services, each called by its software
// interrupt. Printer names, standard output redirection and critical errors
// are DOS's own. Real-mode code: built only by the DOS build.
#pragma once

#include "state/console.h"

namespace selfdoc {

class DosConsole final : public Console {
public:
    DosConsole() = default;

    void set_cursor(std::uint8_t row, std::uint8_t column) override;
    [[nodiscard]] CursorPosition read_cursor() const override;
    void scroll_up(std::uint8_t count, Window window, std::uint8_t fill) override;
    void scroll_down(std::uint8_t count, Window window, std::uint8_t fill) override;
    void write_char_attr(std::uint8_t character, std::uint8_t attribute, std::uint16_t count) override;
    void teletype(std::uint8_t character) override;
    // The BIOS keyboard never ends: a read waits for the next key.
    KeyRead read_key() override;
    void display_string(const std::uint8_t* text) override;
    bool create_file(const char* name, FileHandle& handle) override;
    bool open_file(const char* name, FileHandle& handle) override;
    std::int32_t write_file(FileHandle handle, const std::uint8_t* bytes, std::uint16_t count) override;
    void close_file(FileHandle handle) override;
};

} // namespace selfdoc

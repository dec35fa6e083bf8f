// A console whose screen is a PcScreen: the video services work on its
// cells and cursor, and the backend shows them in its own way (a terminal's
// frame, a Windows console's cell buffer, the page's cells, nothing at all).
// On its own it is a screen alone: no key ever comes and no file opens;
// a backend gives it its keyboard and files. Nothing in it is left pure,
// so a freestanding program needs no handler for a pure virtual call.
#pragma once

#include <stdint.h>

#include "console/video/pc_screen.h"
#include "state/console.h"

namespace selfdoc {

class ScreenConsole : public Console {
public:
    [[nodiscard]] PcScreen& screen() { return m_screen; }
    [[nodiscard]] const PcScreen& screen() const { return m_screen; }

    void set_cursor(uint8_t row, uint8_t column) override { m_screen.set_cursor(row, column); }
    [[nodiscard]] CursorPosition read_cursor() const override { return m_screen.cursor(); }
    void scroll_up(uint8_t count, Window window, uint8_t fill) override
    {
        m_screen.scroll_up(count, window, fill);
    }
    void scroll_down(uint8_t count, Window window, uint8_t fill) override
    {
        m_screen.scroll_down(count, window, fill);
    }
    void write_char_attr(uint8_t character, uint8_t attribute, uint16_t count) override
    {
        m_screen.write_char_attr(character, attribute, count);
    }
    void teletype(uint8_t character) override { m_screen.teletype(character); }
    // Shown at the cursor, as the standard console of the PC does.
    void display_string(const uint8_t* text) override
    {
        for (; *text != '$'; ++text)
            m_screen.teletype(*text);
    }
    KeyRead read_key() override { return KeyRead{.ended = true}; }
    bool create_file(const char* /*name*/, FileHandle& /*handle*/) override { return false; }
    bool open_file(const char* /*name*/, FileHandle& /*handle*/) override { return false; }
    int32_t write_file(FileHandle /*handle*/, const uint8_t* /*bytes*/, uint16_t /*count*/) override
    {
        return -1;
    }
    bool close_file(FileHandle /*handle*/) override { return false; }

protected:
    ScreenConsole() = default;
    ~ScreenConsole() = default;

private:
    PcScreen m_screen;
};

} // namespace selfdoc

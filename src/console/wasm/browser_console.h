// The PC screen of the browser page: the cells the page shows, and print
// handed to the page, a file name becoming a download and the printer
// names the print dialog. Keys come in through press_key; nothing here
// waits for one.
#pragma once

#include <stdint.h>

#include "console/video/pc_screen.h"
#include "console/wasm/page_services.h"
#include "state/console.h"

namespace selfdoc {

class BrowserConsole final : public Console {
public:
    explicit BrowserConsole(PageServices& page) : m_page(page) {}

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
    // The page hands keys to press_key; a read finds none.
    KeyRead read_key() override { return KeyRead{.ended = true}; }
    // Shown at the cursor, as the standard console of the PC does.
    void display_string(const uint8_t* text) override;
    // LPT1, LPT2 and PRN open the print dialog, NUL takes the bytes and
    // keeps none, any other name is a download under its last part (behind
    // the last slash or backslash); an empty last part is refused, as a
    // folder is. One output at a time.
    bool create_file(const char* name, FileHandle& handle) override;
    // The page has no files to open.
    bool open_file(const char* name, FileHandle& handle) override;
    int32_t write_file(FileHandle handle, const uint8_t* bytes, uint16_t count) override;
    void close_file(FileHandle handle) override;

private:
    enum class Output : uint8_t { none, download, printer, null_device };

    PcScreen m_screen;
    PageServices& m_page;
    Output m_output = Output::none;
};

} // namespace selfdoc

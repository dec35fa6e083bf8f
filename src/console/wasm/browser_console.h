// The PC screen of the browser page: the cells the page shows, and print
// handed to the page as text, a file name becoming a download and the
// printer names the print dialog. Keys come in through press_key; nothing
// here waits for one, and a read finds none, as on the screen alone. The
// page has no files to open.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "console/video/screen_console.h"
#include "console/wasm/page_services.h"

namespace selfdoc {

class BrowserConsole final : public ScreenConsole {
public:
    explicit BrowserConsole(PageServices& page) : m_page(page) {}

    // The print prompt gains a row on this console: a name downloads.
    void display_string(const uint8_t* text) override;
    // LPT1, LPT2 and PRN open the print dialog, NUL takes the bytes and
    // keeps none, any other name is a download under its last part (behind
    // the last slash or backslash); an empty last part is refused, as a
    // folder is. Both get the document as PrintedText makes it: a reader
    // in a browser needs text, not the PC's bytes. One output at a time.
    bool create_file(const char* name, FileHandle& handle) override;
    int32_t write_file(FileHandle handle, const uint8_t* bytes, uint16_t count) override;
    void close_file(FileHandle handle) override;

    // Hands the page the printed view of the document's bytes (as print
    // writes them), for the browser's own Print.
    void show_printed_view(const uint8_t* bytes, size_t count);

private:
    enum class Output : uint8_t { none, download, printer, null_device };

    void write_text(const uint8_t* bytes, size_t count);

    PageServices& m_page;
    Output m_output = Output::none;
};

// The row the print prompt gains, between its hint and its field.
inline constexpr char download_hint[] = "  or a file name to download it as UTF-8 text";
inline constexpr uint8_t download_hint_row = 4;

} // namespace selfdoc

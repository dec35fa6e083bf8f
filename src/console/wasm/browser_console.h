// The PC screen of the browser page: the cells the page shows, and print
// handed to the page, a file name becoming a download and the printer
// names the print dialog. Keys come in through press_key; nothing here
// waits for one, and a read finds none, as on the screen alone. The page
// has no files to open.
#pragma once

#include <stdint.h>

#include "console/video/screen_console.h"
#include "console/wasm/page_services.h"

namespace selfdoc {

class BrowserConsole final : public ScreenConsole {
public:
    explicit BrowserConsole(PageServices& page) : m_page(page) {}

    // LPT1, LPT2 and PRN open the print dialog, NUL takes the bytes and
    // keeps none, any other name is a download under its last part (behind
    // the last slash or backslash); an empty last part is refused, as a
    // folder is. One output at a time.
    bool create_file(const char* name, FileHandle& handle) override;
    int32_t write_file(FileHandle handle, const uint8_t* bytes, uint16_t count) override;
    bool close_file(FileHandle handle) override;
    [[nodiscard]] FileTrouble file_trouble() const override { return m_trouble; }

private:
    enum class Output : uint8_t { none, download, printer, null_device };

    PageServices& m_page;
    Output m_output = Output::none;
    FileTrouble m_trouble = FileTrouble::none;
};

} // namespace selfdoc

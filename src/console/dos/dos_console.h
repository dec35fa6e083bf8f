// The console services on a PC under DOS: the BIOS video and keyboard
// services and the DOS file services, each called by its software
// interrupt. Printer names, standard output redirection and critical errors
// are DOS's own. Real-mode code: built only by the DOS build.
#pragma once

#include "state/console.h"

namespace selfdoc {

struct Registers;

class DosConsole final : public Console {
public:
    DosConsole() = default;

    void set_cursor(uint8_t row, uint8_t column) override;
    [[nodiscard]] CursorPosition read_cursor() const override;
    void scroll_up(uint8_t count, Window window, uint8_t fill) override;
    void scroll_down(uint8_t count, Window window, uint8_t fill) override;
    void write_char_attr(uint8_t character, uint8_t attribute, uint16_t count) override;
    void teletype(uint8_t character) override;
    // The BIOS keyboard never ends: a read waits for the next key.
    KeyRead read_key() override;
    void display_string(const uint8_t* text) override;
    bool create_file(const char* name, FileHandle& handle) override;
    bool open_file(const char* name, FileHandle& handle) override;
    // Fewer bytes written than asked, with no error, is a full disk.
    int32_t write_file(FileHandle handle, const uint8_t* bytes, uint16_t count) override;
    bool close_file(FileHandle handle) override;
    // From DOS's error code of the last call that failed.
    [[nodiscard]] FileTrouble file_trouble() const override { return m_trouble; }

private:
    // A file service's call; false, with the trouble kept, when DOS fails it.
    bool file_service(Registers& r);
    // DOS 3Ch or 3Dh: the handle of the file the call opens.
    bool open_handle(Registers r, FileHandle& handle);

    FileTrouble m_trouble = FileTrouble::none;
};

} // namespace selfdoc

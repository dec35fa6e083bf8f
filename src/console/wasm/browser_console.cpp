#include "console/wasm/browser_console.h"

#include "commands/print.h"
#include "console/wasm/printed_text.h"
#include "rules/dos_device_names.h"

namespace selfdoc {

namespace {

// The one handle the page's output has: the first one DOS gives a program.
constexpr FileHandle output_handle = 5;
// A piece of print dialog text: room for many glyphs at a time.
constexpr size_t printed_piece = 1024;

struct NamePart {
    const char* first;
    size_t length;
};

// The name behind the last slash or backslash.
NamePart last_part(const char* name)
{
    const char* part = name;
    const char* at = name;
    for (; *at != '\0'; ++at) {
        if (*at == '/' || *at == '\\')
            part = at + 1;
    }
    return NamePart{part, static_cast<size_t>(at - part)};
}

} // namespace

void BrowserConsole::display_string(const uint8_t* text)
{
    ScreenConsole::display_string(text);
    if (text != print_prompt.data())
        return;
    // Written as the prompt is, in the attribute the cells hold; the cursor
    // goes back to the field.
    const CursorPosition field = read_cursor();
    set_cursor(download_hint_row, 0);
    for (const char* at = download_hint; *at != '\0'; ++at)
        teletype(static_cast<uint8_t>(*at));
    set_cursor(field.row, field.column);
}

bool BrowserConsole::create_file(const char* name, FileHandle& handle)
{
    if (m_output != Output::none)
        return false;
    switch (dos_device_named(name)) {
    case DosDevice::null_device:
        m_output = Output::null_device;
        break;
    case DosDevice::printer_1:
    case DosDevice::printer_2:
        m_output = Output::printer;
        m_page.open_output(PageOutput::printer, nullptr, 0);
        break;
    case DosDevice::none: {
        const NamePart file = last_part(name);
        if (file.length == 0)
            return false;
        m_output = Output::download;
        m_page.open_output(PageOutput::download, file.first, file.length);
        break;
    }
    }
    handle = output_handle;
    return true;
}

int32_t BrowserConsole::write_file(FileHandle handle, const uint8_t* bytes, uint16_t count)
{
    if (handle != output_handle || m_output == Output::none)
        return -1;
    if (m_output == Output::download || m_output == Output::printer)
        write_text(bytes, count);
    return count;
}

void BrowserConsole::close_file(FileHandle handle)
{
    if (handle != output_handle || m_output == Output::none)
        return;
    if (m_output == Output::download || m_output == Output::printer)
        m_page.close_output();
    m_output = Output::none;
}

void BrowserConsole::show_printed_view(const uint8_t* bytes, size_t count)
{
    m_page.open_output(PageOutput::printed_view, nullptr, 0);
    write_text(bytes, count);
    m_page.close_output();
}

void BrowserConsole::write_text(const uint8_t* bytes, size_t count)
{
    PrintedText text(bytes, count);
    uint8_t piece[printed_piece];
    while (!text.done()) {
        const PrintedPiece printed = text.next_piece(piece, sizeof piece);
        if (printed.length > 0)
            m_page.write_output(piece, printed.length, printed.attribute);
    }
}

} // namespace selfdoc

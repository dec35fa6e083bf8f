#include "console/win32/windows_console.h"

#include "console/video/size_notice.h"
#include "console/win32/windows_files.h"
#include "console/windows/console_keys.h"
#include "console/windows/control_events.h"

namespace selfdoc {

namespace {

// The frame's cells as the console takes them: one buffer for the whole
// run, zero at the start so that it takes no room in the program file.
CHAR_INFO frame_cells[screen_cells];

// The input records one read takes at most.
constexpr DWORD records_per_read = 64;

// The console's title as it was, given back at the way out.
constexpr DWORD title_room = 1024;
wchar_t saved_title[title_room];

// The console the control handler gives back; set while the viewer runs.
WindowsConsole* active_console = nullptr;

BOOL WINAPI on_control(DWORD event)
{
    WindowsConsole* console = active_console;
    return console != nullptr && console->control(event) ? TRUE : FALSE;
}

class Locked {
public:
    explicit Locked(SRWLOCK& lock) : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    ~Locked() { ReleaseSRWLockExclusive(&m_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SRWLOCK& m_lock;
};

HANDLE open_console(const wchar_t* name)
{
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

ConsoleKeyEvent key_event_of(const KEY_EVENT_RECORD& record)
{
    ConsoleKeyEvent event;
    event.key_down = record.bKeyDown != FALSE;
    event.repeat_count = record.wRepeatCount;
    event.virtual_key = record.wVirtualKeyCode;
    event.virtual_scan = record.wVirtualScanCode;
    event.character = static_cast<char16_t>(record.uChar.UnicodeChar);
    event.control_state = record.dwControlKeyState;
    return event;
}

INPUT_RECORD record_of(const ConsoleKeyEvent& event)
{
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    key.bKeyDown = event.key_down ? TRUE : FALSE;
    key.wRepeatCount = event.repeat_count;
    key.wVirtualKeyCode = event.virtual_key;
    key.wVirtualScanCode = event.virtual_scan;
    key.uChar.UnicodeChar = static_cast<WCHAR>(event.character);
    key.dwControlKeyState = event.control_state;
    return record;
}

COORD coord_of(BufferCell cell)
{
    return COORD{cell.column, cell.row};
}

int16_t larger(int16_t a, int16_t b)
{
    return a > b ? a : b;
}

} // namespace

WindowsConsole::~WindowsConsole()
{
    if (m_started && !m_finished) {
        Locked locked(m_lock);
        give_back();
    }
}

bool WindowsConsole::start(const char*& reason, const wchar_t* title)
{
    m_input = open_console(L"CONIN$");
    m_output = open_console(L"CONOUT$");
    if (m_input == INVALID_HANDLE_VALUE || m_output == INVALID_HANDLE_VALUE ||
        !GetConsoleMode(m_input, &m_input_mode) || !GetConsoleCursorInfo(m_output, &m_cursor_info)) {
        reason = "no console to show the document on";
        return false;
    }
    m_standard_output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD output_mode = 0;
    m_standard_output_is_console = GetConsoleMode(m_standard_output, &output_mode) != FALSE;
    size_own_console();
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof info;
    if (GetConsoleScreenBufferInfoEx(m_output, &info)) {
        for (size_t colour = 0; colour < m_colours.size(); ++colour)
            m_colours[colour] = info.ColorTable[colour];
        m_colours_saved = true;
        set_colour_table(vga_colour_table());
    }
    SetLastError(ERROR_SUCCESS);
    m_title_saved = GetConsoleTitleW(saved_title, title_room) > 0 || GetLastError() == ERROR_SUCCESS;
    if (m_title_saved)
        SetConsoleTitleW(title);
    CONSOLE_CURSOR_INFO visible = m_cursor_info;
    visible.bVisible = TRUE;
    SetConsoleCursorInfo(m_output, &visible);
    // Keys as keys: no line editing, no echo, Ctrl+C not a signal; window
    // changes reported.
    SetConsoleMode(m_input,
                   ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS | (m_input_mode & ENABLE_QUICK_EDIT_MODE));
    m_started = true;
    active_console = this;
    // A parent that ignored Ctrl+C passed that on; the handler takes it.
    SetConsoleCtrlHandler(nullptr, FALSE);
    SetConsoleCtrlHandler(on_control, TRUE);
    check_size();
    return true;
}

void WindowsConsole::size_own_console()
{
    DWORD processes[2] = {};
    const DWORD process_count = GetConsoleProcessList(processes, 2);
    const COORD largest = GetLargestConsoleWindowSize(m_output);
    const ConsoleSizing sizing = size_console(process_count, ConsoleSize{largest.X, largest.Y});
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!sizing.resize || !GetConsoleScreenBufferInfo(m_output, &info))
        return;
    // The buffer may never be smaller than the window: grown first, then
    // the window set, then the buffer cut to it.
    const COORD grown{larger(info.dwSize.X, sizing.size.columns), larger(info.dwSize.Y, sizing.size.rows)};
    SetConsoleScreenBufferSize(m_output, grown);
    const SMALL_RECT window{0, 0, static_cast<SHORT>(sizing.size.columns - 1),
                            static_cast<SHORT>(sizing.size.rows - 1)};
    SetConsoleWindowInfo(m_output, TRUE, &window);
    SetConsoleScreenBufferSize(m_output, COORD{sizing.size.columns, sizing.size.rows});
}

void WindowsConsole::set_colour_table(const ColourTable& table)
{
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof info;
    if (!GetConsoleScreenBufferInfoEx(m_output, &info))
        return;
    const SMALL_RECT window = info.srWindow;
    for (size_t colour = 0; colour < table.size(); ++colour)
        info.ColorTable[colour] = table[colour];
    SetConsoleScreenBufferInfoEx(m_output, &info);
    // Some consoles take the window's corners as one past its edge and
    // shrink it: it is put back as it was.
    SetConsoleWindowInfo(m_output, TRUE, &window);
}

void WindowsConsole::give_back()
{
    if (m_given_back)
        return;
    m_given_back = true;
    SetConsoleMode(m_input, m_input_mode);
    if (m_colours_saved)
        set_colour_table(m_colours);
    SetConsoleCursorInfo(m_output, &m_cursor_info);
    if (m_title_saved)
        SetConsoleTitleW(saved_title);
    SetConsoleCursorPosition(m_output, coord_of(way_out_cursor(m_placement)));
}

bool WindowsConsole::control(uint32_t event)
{
    switch (control_action(event)) {
    case ControlAction::pass_on:
        return false;
    case ControlAction::type_ctrl_c: {
        const INPUT_RECORD record = record_of(ctrl_c_key_event());
        DWORD written = 0;
        WriteConsoleInputW(m_input, &record, 1, &written);
        return true;
    }
    case ControlAction::leave:
        break;
    }
    AcquireSRWLockExclusive(&m_lock);
    give_back();
    ExitProcess(control_exit_status);
}

void WindowsConsole::check_size()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(m_output, &info))
        return;
    const ScreenPlacement placement = place_screen(
        ConsoleRectangle{info.srWindow.Left, info.srWindow.Top, info.srWindow.Right, info.srWindow.Bottom});
    if (m_placed && placement == m_placement)
        return;
    Locked locked(m_lock);
    m_placement = placement;
    m_placed = true;
    m_shown_known = false;
    ++m_window_changes;
    if (m_placement.small)
        show_notice();
}

void WindowsConsole::clear_window()
{
    DWORD done = 0;
    for (int row = 0; row < m_placement.rows; ++row) {
        const COORD at{m_placement.left, static_cast<SHORT>(m_placement.top + row)};
        const auto columns = static_cast<DWORD>(m_placement.columns);
        FillConsoleOutputCharacterW(m_output, L' ', columns, at, &done);
        FillConsoleOutputAttribute(m_output, 0x07, columns, at, &done);
    }
}

void WindowsConsole::show_notice()
{
    clear_window();
    char notice[128] = {};
    const size_t length = size_notice_text(notice, sizeof notice, m_placement.columns, m_placement.rows);
    wchar_t wide[sizeof notice] = {};
    const int characters = MultiByteToWideChar(CP_UTF8, 0, notice, static_cast<int>(length), wide,
                                               static_cast<int>(sizeof notice));
    DWORD done = 0;
    WriteConsoleOutputCharacterW(m_output, wide, characters > 0 ? static_cast<DWORD>(characters) : 0,
                                 COORD{m_placement.left, m_placement.top}, &done);
    SetConsoleCursorPosition(m_output, coord_of(way_out_cursor(m_placement)));
}

void WindowsConsole::present()
{
    Locked locked(m_lock);
    if (m_placement.small || m_given_back)
        return;
    const CellGrid& now = screen().cells();
    RowSpan rows{0, screen_rows - 1};
    if (m_shown_known)
        rows = changed_rows(m_shown, now);
    else
        clear_window();
    if (!rows.empty()) {
        for (int row = rows.first; row <= rows.last; ++row) {
            for (int column = 0; column < screen_columns; ++column) {
                const ConsoleCell cell = console_cell(now[row][column]);
                CHAR_INFO& out = frame_cells[row * screen_columns + column];
                out.Char.UnicodeChar = static_cast<WCHAR>(cell.glyph);
                out.Attributes = cell.attribute;
            }
        }
        SMALL_RECT region{m_placement.left, static_cast<SHORT>(m_placement.top + rows.first),
                          static_cast<SHORT>(m_placement.left + screen_columns - 1),
                          static_cast<SHORT>(m_placement.top + rows.last)};
        WriteConsoleOutputW(m_output, frame_cells + rows.first * screen_columns,
                            COORD{screen_columns, static_cast<SHORT>(rows.last - rows.first + 1)},
                            COORD{0, 0}, &region);
        m_shown = now;
    }
    if (!m_shown_known || !rows.empty() || m_shown_cursor != screen().cursor()) {
        m_shown_cursor = screen().cursor();
        SetConsoleCursorPosition(m_output, coord_of(buffer_cell(m_placement, m_shown_cursor)));
    }
    m_shown_known = true;
}

void WindowsConsole::take_record(const INPUT_RECORD& record)
{
    switch (record.EventType) {
    case KEY_EVENT:
        m_keys.push_event(key_event_of(record.Event.KeyEvent));
        break;
    case WINDOW_BUFFER_SIZE_EVENT:
    case FOCUS_EVENT:
        check_size();
        break;
    default:
        break;
    }
}

void WindowsConsole::take_input(bool wait)
{
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(m_input, &waiting)) {
            m_ended = true;
            return;
        }
        // Keys typed far ahead wait in the console's own buffer until the
        // queue has room for them.
        if ((waiting == 0 || m_keys.room() < records_per_read) && !wait)
            return;
        INPUT_RECORD records[records_per_read];
        DWORD count = 0;
        if (!ReadConsoleInputW(m_input, records, records_per_read, &count)) {
            m_ended = true;
            return;
        }
        for (DWORD i = 0; i < count; ++i)
            take_record(records[i]);
        wait = false;
    }
}

KeyRead WindowsConsole::read_key()
{
    // Keys typed ahead are carried out first, each without a frame between.
    take_input(false);
    bool presented = false;
    Key key{};
    while (!m_keys.take(key, m_placement.small)) {
        if (m_ended)
            return KeyRead{true, {}};
        if (!presented) {
            present();
            presented = true;
        }
        const int changes_before = m_window_changes;
        take_input(true);
        if (m_window_changes != changes_before)
            presented = false;
    }
    return KeyRead{false, key};
}

void WindowsConsole::display_string(const uint8_t* text)
{
    if (m_standard_output_is_console) {
        ScreenConsole::display_string(text);
        return;
    }
    DWORD length = 0;
    while (text[length] != '$')
        ++length;
    DWORD done = 0;
    while (done < length) {
        DWORD written = 0;
        if (!WriteFile(m_standard_output, text + done, length - done, &written, nullptr) || written == 0)
            return;
        done += written;
    }
}

bool WindowsConsole::create_file(const char* name, FileHandle& handle)
{
    return WindowsFiles::create_file(name, handle);
}

bool WindowsConsole::open_file(const char* name, FileHandle& handle)
{
    return WindowsFiles::open_file(name, handle);
}

int32_t WindowsConsole::write_file(FileHandle handle, const uint8_t* bytes, uint16_t count)
{
    return WindowsFiles::write_file(handle, bytes, count);
}

bool WindowsConsole::close_file(FileHandle handle)
{
    return WindowsFiles::close_file(handle);
}

FileTrouble WindowsConsole::file_trouble() const
{
    return WindowsFiles::file_trouble();
}

void WindowsConsole::finish()
{
    if (m_finished)
        return;
    present();
    {
        Locked locked(m_lock);
        give_back();
    }
    SetConsoleCtrlHandler(on_control, FALSE);
    active_console = nullptr;
    m_finished = true;
}

} // namespace selfdoc

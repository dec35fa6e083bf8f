#include "console/win32/windows_process.h"

#include <windows.h>

namespace selfdoc {

namespace {

// Room for the name the program was started by, as UTF-8.
constexpr int started_room = 1024;
char started_name[started_room] = {};

void write_error(const char* text)
{
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE)
        return;
    DWORD length = 0;
    while (text[length] != '\0')
        ++length;
    DWORD written = 0;
    WriteFile(error, text, length, &written, nullptr);
}

} // namespace

const char* started_as()
{
    const wchar_t* line = GetCommandLineW();
    if (line == nullptr)
        return nullptr;
    // A quoted first word runs to the next quote, any other to a blank.
    const bool quoted = line[0] == L'"';
    const wchar_t* first = quoted ? line + 1 : line;
    int length = 0;
    while (first[length] != 0 &&
           (quoted ? first[length] != L'"' : first[length] != L' ' && first[length] != L'\t'))
        ++length;
    const int written =
        WideCharToMultiByte(CP_UTF8, 0, first, length, started_name, started_room - 1, nullptr, nullptr);
    if (written <= 0)
        return nullptr;
    started_name[written] = '\0';
    return started_name;
}

void report_error(const char* reason)
{
    write_error("selfdoc: ");
    write_error(reason);
    write_error("\r\n");
}

void exit_program(uint32_t status)
{
    ExitProcess(status);
}

} // namespace selfdoc

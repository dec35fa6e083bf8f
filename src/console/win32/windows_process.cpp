#include "console/win32/windows_process.h"

#include <windows.h>

namespace selfdoc {

namespace {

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

// A stand-in for the system's winspool.drv, for the Windows viewer's tests
// under wine (WINEDLLOVERRIDES=winspool.drv=n, the file in the prefix's
// system folder): the spooler calls the viewer makes, each written as a
// line to the file that SELFDOC_WINSPOOL_LOG names, the job's bytes to the
// file SELFDOC_WINSPOOL_DATA names. SELFDOC_WINSPOOL_FAIL names a call
// that fails; SELFDOC_WINSPOOL_REFUSE a data type StartDocPrinterW refuses.
// No C library: the entry and every call are the system's.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

struct DocumentInfo {
    LPWSTR name;
    LPWSTR output_file;
    LPWSTR data_type;
};

HANDLE const stand_in_printer = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x5EED));
constexpr wchar_t printer_name[] = L"Stand-in Printer";

bool equal(const wchar_t* a, const wchar_t* b)
{
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// The value of a variable of the environment, or an empty string.
const wchar_t* setting(const wchar_t* name, wchar_t (&value)[1024])
{
    value[0] = 0;
    if (GetEnvironmentVariableW(name, value, 1024) >= 1024)
        value[0] = 0;
    return value;
}

void append(const wchar_t* variable, const void* bytes, DWORD count)
{
    wchar_t path[1024];
    if (setting(variable, path)[0] == 0)
        return;
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes, count, &written, nullptr);
    CloseHandle(file);
}

// One line of the log: the call's name, then its words, blank-separated.
void log_call(const wchar_t* call, const wchar_t* first = nullptr, const wchar_t* second = nullptr,
              const wchar_t* third = nullptr)
{
    wchar_t line[2048];
    int length = 0;
    const wchar_t* const parts[] = {call, first, second, third};
    for (const wchar_t* part : parts) {
        if (part == nullptr)
            continue;
        if (length > 0)
            line[length++] = L' ';
        for (; *part != 0 && length < 2000; ++part)
            line[length++] = *part;
    }
    line[length++] = L'\n';
    char text[8192];
    const int size = WideCharToMultiByte(CP_UTF8, 0, line, length, text, sizeof text, nullptr, nullptr);
    append(L"SELFDOC_WINSPOOL_LOG", text, static_cast<DWORD>(size > 0 ? size : 0));
}

bool fails(const wchar_t* call)
{
    wchar_t failing[1024];
    return equal(setting(L"SELFDOC_WINSPOOL_FAIL", failing), call);
}

void number_text(DWORD value, wchar_t (&text)[16])
{
    wchar_t reversed[16];
    int count = 0;
    do {
        reversed[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i)
        text[i] = reversed[count - 1 - i];
    text[count] = 0;
}

BOOL simple_call(const wchar_t* call, HANDLE printer)
{
    log_call(call);
    if (printer != stand_in_printer || fails(call)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

} // namespace

extern "C" BOOL WINAPI stand_in_entry(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI GetDefaultPrinterW(LPWSTR buffer, LPDWORD size)
{
    log_call(L"GetDefaultPrinterW");
    constexpr DWORD needed = sizeof printer_name / sizeof printer_name[0];
    if (fails(L"GetDefaultPrinterW")) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (*size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    for (DWORD i = 0; i < needed; ++i)
        buffer[i] = printer_name[i];
    *size = needed;
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI OpenPrinterW(LPWSTR name, LPHANDLE printer, LPVOID)
{
    log_call(L"OpenPrinterW", name);
    if (fails(L"OpenPrinterW") || !equal(name, printer_name)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    *printer = stand_in_printer;
    return TRUE;
}

extern "C" __declspec(dllexport) DWORD WINAPI StartDocPrinterW(HANDLE printer, DWORD level, LPBYTE info)
{
    const auto* document = reinterpret_cast<const DocumentInfo*>(info);
    wchar_t level_text[16];
    number_text(level, level_text);
    const wchar_t* type = document->data_type != nullptr ? document->data_type : L"(none)";
    log_call(L"StartDocPrinterW", level_text, type, document->name);
    wchar_t refused[1024];
    if (printer != stand_in_printer || fails(L"StartDocPrinterW") ||
        equal(setting(L"SELFDOC_WINSPOOL_REFUSE", refused), type)) {
        SetLastError(ERROR_INVALID_DATATYPE);
        return 0;
    }
    return 7;
}

extern "C" __declspec(dllexport) BOOL WINAPI StartPagePrinter(HANDLE printer)
{
    return simple_call(L"StartPagePrinter", printer);
}

extern "C" __declspec(dllexport) BOOL WINAPI
    WritePrinter(HANDLE printer, LPVOID bytes, DWORD count, LPDWORD written)
{
    wchar_t count_text[16];
    number_text(count, count_text);
    log_call(L"WritePrinter", count_text);
    if (printer != stand_in_printer || fails(L"WritePrinter")) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    append(L"SELFDOC_WINSPOOL_DATA", bytes, count);
    *written = count;
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI EndPagePrinter(HANDLE printer)
{
    return simple_call(L"EndPagePrinter", printer);
}

extern "C" __declspec(dllexport) BOOL WINAPI EndDocPrinter(HANDLE printer)
{
    return simple_call(L"EndDocPrinter", printer);
}

extern "C" __declspec(dllexport) BOOL WINAPI AbortPrinter(HANDLE printer)
{
    return simple_call(L"AbortPrinter", printer);
}

extern "C" __declspec(dllexport) BOOL WINAPI ClosePrinter(HANDLE printer)
{
    return simple_call(L"ClosePrinter", printer);
}

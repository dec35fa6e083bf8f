#include "console/win32/windows_spooler.h"

#include "rules/end_of_file_line.h"
#include "rules/spooled_text.h"

namespace selfdoc {

namespace {

using GetDefaultPrinterCall = BOOL(WINAPI*)(LPWSTR, LPDWORD);
using OpenPrinterCall = BOOL(WINAPI*)(LPWSTR, LPHANDLE, LPPRINTER_DEFAULTSW);
using StartDocPrinterCall = DWORD(WINAPI*)(HANDLE, DWORD, LPBYTE);
using WritePrinterCall = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD);
using PrinterCall = BOOL(WINAPI*)(HANDLE);

// The spooler's calls, found once, when the first job starts.
struct SpoolerCalls {
    bool tried = false;
    bool found = false;
    GetDefaultPrinterCall get_default_printer = nullptr;
    OpenPrinterCall open_printer = nullptr;
    StartDocPrinterCall start_doc_printer = nullptr;
    PrinterCall start_page_printer = nullptr;
    WritePrinterCall write_printer = nullptr;
    PrinterCall end_page_printer = nullptr;
    PrinterCall end_doc_printer = nullptr;
    PrinterCall abort_printer = nullptr;
    PrinterCall close_printer = nullptr;
};
SpoolerCalls calls;

constexpr wchar_t spooler_library[] = L"\\winspool.drv";
// Room for the system folder's path and the library's name behind it.
constexpr UINT folder_room = MAX_PATH;
// Room for the default printer's name.
constexpr DWORD printer_name_room = 1024;
// The document's bytes converted at a time, and room for their text in any
// ANSI code page (UTF-8 takes at most three bytes for a glyph).
constexpr int piece_bytes = 512;
constexpr int piece_text_room = 3 * piece_bytes;

wchar_t text_type[] = L"TEXT";
wchar_t raw_type[] = L"RAW";
// The name the job is listed under in the printer's queue.
wchar_t job_name[printer_name_room];

template <typename Call> Call find_call(HMODULE library, const char* name)
{
    // Through the one function type that converts to every other.
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// From the system folder only: a winspool.drv beside the program is never
// the one loaded.
HMODULE load_spooler_library()
{
    wchar_t path[folder_room + sizeof spooler_library / sizeof spooler_library[0]] = {};
    const UINT length = GetSystemDirectoryW(path, folder_room);
    if (length == 0 || length >= folder_room)
        return nullptr;
    for (UINT at = 0; at < sizeof spooler_library / sizeof spooler_library[0]; ++at)
        path[length + at] = spooler_library[at];
    return LoadLibraryW(path);
}

bool spooler_found()
{
    if (calls.tried)
        return calls.found;
    calls.tried = true;
    const HMODULE library = load_spooler_library();
    if (library == nullptr)
        return false;
    calls.get_default_printer = find_call<GetDefaultPrinterCall>(library, "GetDefaultPrinterW");
    calls.open_printer = find_call<OpenPrinterCall>(library, "OpenPrinterW");
    calls.start_doc_printer = find_call<StartDocPrinterCall>(library, "StartDocPrinterW");
    calls.start_page_printer = find_call<PrinterCall>(library, "StartPagePrinter");
    calls.write_printer = find_call<WritePrinterCall>(library, "WritePrinter");
    calls.end_page_printer = find_call<PrinterCall>(library, "EndPagePrinter");
    calls.end_doc_printer = find_call<PrinterCall>(library, "EndDocPrinter");
    calls.abort_printer = find_call<PrinterCall>(library, "AbortPrinter");
    calls.close_printer = find_call<PrinterCall>(library, "ClosePrinter");
    calls.found = calls.get_default_printer != nullptr && calls.open_printer != nullptr &&
                  calls.start_doc_printer != nullptr && calls.start_page_printer != nullptr &&
                  calls.write_printer != nullptr && calls.end_page_printer != nullptr &&
                  calls.end_doc_printer != nullptr && calls.abort_printer != nullptr &&
                  calls.close_printer != nullptr;
    return calls.found;
}

bool start_document_as(HANDLE printer, wchar_t* document_name, wchar_t* type)
{
    DOC_INFO_1W info{document_name, nullptr, type};
    return calls.start_doc_printer(printer, 1, reinterpret_cast<LPBYTE>(&info)) != 0;
}

// The TEXT data type, which the spooler draws in the printer's own font,
// or RAW for a printer that takes no TEXT.
bool start_document(HANDLE printer, wchar_t* document_name)
{
    return start_document_as(printer, document_name, text_type) ||
           start_document_as(printer, document_name, raw_type);
}

// The text of count document bytes from first on, in the ANSI code page;
// its length, or -1.
int ansi_text(const uint8_t* bytes, size_t first, size_t count, size_t end_of_file_line, char* out)
{
    wchar_t wide[piece_bytes];
    for (size_t at = 0; at < count; ++at) {
        const size_t index = first + at;
        wide[at] = static_cast<wchar_t>(spooled_character(bytes[index], index >= end_of_file_line));
    }
    const int length =
        WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(count), out, piece_text_room, nullptr, nullptr);
    return length > 0 ? length : -1;
}

bool write_all(HANDLE printer, char* text, DWORD length)
{
    DWORD done = 0;
    while (done < length) {
        DWORD written = 0;
        if (!calls.write_printer(printer, text + done, length - done, &written) || written == 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

FileTrouble start_printer_job(const wchar_t* document_name, HANDLE& printer)
{
    if (!spooler_found())
        return FileTrouble::no_spooler;
    wchar_t name[printer_name_room] = {};
    DWORD room = printer_name_room;
    if (!calls.get_default_printer(name, &room))
        return FileTrouble::no_printer;
    HANDLE opened = nullptr;
    if (!calls.open_printer(name, &opened, nullptr))
        return FileTrouble::spooler_failed;
    size_t length = 0;
    for (; document_name[length] != 0 && length + 1 < printer_name_room; ++length)
        job_name[length] = document_name[length];
    job_name[length] = 0;
    if (!start_document(opened, job_name)) {
        calls.close_printer(opened);
        return FileTrouble::spooler_failed;
    }
    if (!calls.start_page_printer(opened)) {
        calls.abort_printer(opened);
        calls.close_printer(opened);
        return FileTrouble::spooler_failed;
    }
    printer = opened;
    return FileTrouble::none;
}

int32_t write_printer_job(HANDLE printer, const uint8_t* bytes, uint16_t count, FileTrouble& trouble)
{
    const size_t end_of_file_line = end_of_file_line_start(bytes, count);
    char text[piece_text_room];
    for (size_t sent = 0; sent < count;) {
        const size_t piece = count - sent < piece_bytes ? count - sent : piece_bytes;
        const int length = ansi_text(bytes, sent, piece, end_of_file_line, text);
        if (length < 0 || !write_all(printer, text, static_cast<DWORD>(length))) {
            trouble = FileTrouble::spooler_failed;
            return sent == 0 ? -1 : static_cast<int32_t>(sent);
        }
        sent += piece;
    }
    return count;
}

FileTrouble end_printer_job(HANDLE printer, bool whole)
{
    bool ended = false;
    if (whole)
        ended = calls.end_page_printer(printer) && calls.end_doc_printer(printer);
    else
        calls.abort_printer(printer);
    calls.close_printer(printer);
    return ended || !whole ? FileTrouble::none : FileTrouble::spooler_failed;
}

} // namespace selfdoc

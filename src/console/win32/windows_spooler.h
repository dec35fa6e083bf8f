// Print jobs for the default printer through the system's print spooler.
// winspool.drv is loaded from the system folder when the first job starts,
// by LoadLibrary and GetProcAddress, so that the program still imports
// KERNEL32.DLL alone and runs where there is no spooler at all. The text
// goes as the TEXT data type (RAW where the printer takes no TEXT): the
// glyphs the screen shows in the system's ANSI code page, the line ends
// and the end-of-file line as they are.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "state/console.h"

namespace selfdoc {

// Starts a job named document_name on the default printer; its printer
// handle into printer. Why it could not start, or none.
FileTrouble start_printer_job(const wchar_t* document_name, HANDLE& printer);
// The document's count bytes, as text, into the job; how many of them went
// out, or -1 when none did.
int32_t write_printer_job(HANDLE printer, const uint8_t* bytes, uint16_t count, FileTrouble& trouble);
// Ends the job and hands it to the printer; a job not written whole is
// taken back instead. Why it failed, or none.
FileTrouble end_printer_job(HANDLE printer, bool whole);

} // namespace selfdoc

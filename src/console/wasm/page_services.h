// What the page does for the browser console: it takes the bytes print
// writes, as a download under a name or as the text of the print dialog.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace selfdoc {

enum class PageOutput : uint8_t { download, printer };

class PageServices {
public:
    PageServices() = default;
    PageServices(const PageServices&) = delete;
    PageServices& operator=(const PageServices&) = delete;

    // Starts an output: a download of the name given (length bytes, no
    // NUL), or the print dialog's text (no name).
    virtual void open_output(PageOutput kind, const char* name, size_t length) = 0;
    // Bytes for the download as they are; UTF-8 text for the print dialog.
    virtual void write_output(const uint8_t* bytes, size_t count) = 0;
    // Hands the output to the browser: the download starts, the dialog opens.
    virtual void close_output() = 0;

protected:
    ~PageServices() = default;
};

} // namespace selfdoc

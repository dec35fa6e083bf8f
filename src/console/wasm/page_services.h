// What the page does for the browser console: it takes the document's text
// as print gives it, as a download under a name, as the text of the print
// dialog, or as the printed view the browser's own Print shows.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace selfdoc {

enum class PageOutput : uint8_t { download, printer, printed_view };

class PageServices {
public:
    PageServices() = default;
    PageServices(const PageServices&) = delete;
    PageServices& operator=(const PageServices&) = delete;

    // Starts an output: a download of the name given (length bytes, no
    // NUL), or the printed view's text, for the print dialog or not (no
    // name).
    virtual void open_output(PageOutput kind, const char* name, size_t length) = 0;
    // UTF-8 text in one colour attribute, lines ended by LF.
    virtual void write_output(const uint8_t* text, size_t count, uint8_t attribute) = 0;
    // Hands the output to the browser: the download starts, the printed
    // view is shown to the print dialog or kept for the browser's Print.
    virtual void close_output() = 0;

protected:
    ~PageServices() = default;
};

} // namespace selfdoc

// For the browser tests: the scripts the page reader finds in each page,
// to set beside what the browser's querySelectorAll("script") finds. Reads
// pages separated by NUL bytes on the standard input and writes a line a
// page: each script as h: (HTML) or f: (SVG, MathML) and its class
// attribute ("-" when it has none), followed by a space.
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "maker/formats/html/page_elements.h"

int main()
{
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::string_view rest = input;
    for (;;) {
        const std::size_t end = rest.find('\0');
        const auto found = selfdoc::page_elements(rest.substr(0, end), "");
        for (const selfdoc::PageElement& script : found.scripts) {
            const std::string* classes = script.attribute("class");
            std::cout << (script.html ? "h:" : "f:") << (classes != nullptr ? *classes : "-") << ' ';
        }
        std::cout << '\n';
        if (end == std::string_view::npos)
            return 0;
        rest.remove_prefix(end + 1);
    }
}

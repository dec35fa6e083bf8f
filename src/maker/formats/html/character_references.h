// Character references (&amp;, &#x41;, &#65;) as an HTML page's text and
// attribute values carry them, decoded the way a browser's tokenizer
// decodes them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace selfdoc {

// One of the standard's named references: its name (with its ';', or
// without it for the legacy names that may end without one) and its one or
// two code points (second 0 when one).
struct NamedReference {
    std::string_view name;
    char32_t first;
    char32_t second;
};

// Every named reference, sorted by name.
std::span<const NamedReference> named_references();

// A reference read: the UTF-8 it stands for and how many bytes after the
// '&' it takes; length 0 when the '&' begins no reference and stays text.
struct CharacterReference {
    std::string text;
    std::size_t length = 0;
};

// The reference that after (the input behind an '&') begins with. In an
// attribute value, a named reference without its ';' followed by '=' or a
// letter or digit is left as it is, as browsers leave such URLs' queries.
CharacterReference character_reference(std::string_view after, bool in_attribute);

// code as UTF-8 appended to text.
void append_utf8(std::string& text, char32_t code);

} // namespace selfdoc

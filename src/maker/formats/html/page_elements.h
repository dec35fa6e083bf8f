// The elements of an HTML page that decide whether and how it runs, found
// as the browser's tree builder finds them: the scripts in the document
// (not those in a template's contents, nor markup inside a comment, an
// attribute, another script's text or a noscript, which is text where
// scripts run), the elements with a given id, and the policies of the
// head's <meta http-equiv="Content-Security-Policy"> elements. The tree
// builder is the part of the HTML standard's that decides those: which
// elements' content is text, where SVG and MathML begin and end, template
// contents, and what still belongs in the head.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "maker/formats/html/html_tokenizer.h"

namespace selfdoc {

struct PageElement {
    std::string name;                      // the tag's name
    bool html = true;                      // an HTML element, not SVG or MathML
    std::vector<HtmlAttribute> attributes; // the start tag's
    std::string text;                      // a script's, style's or textarea's text
    bool closed = false;                   // its end tag is there (a script's, ...)
    std::size_t line = 0;                  // where its start tag is, from 1
    std::size_t column = 0;
    std::size_t order = 0;    // its place among the elements found, in tree order
    std::size_t policies = 0; // how many of the policies come before it

    [[nodiscard]] const std::string* attribute(std::string_view name) const
    {
        return attribute_of(attributes, name);
    }
    // Whether its class attribute holds the class (any case in quirks mode).
    [[nodiscard]] bool has_class(std::string_view name, bool quirks) const;
};

struct PageElements {
    bool quirks = false;               // the doctype puts the page in quirks mode
    std::vector<PageElement> scripts;  // every script element, in tree order
    std::vector<PageElement> with_id;  // the elements whose id is the one asked for
    std::vector<std::string> policies; // each head policy's text, in order
};

// The elements of page that matter to its script, with id the id to find.
PageElements page_elements(std::string_view page, std::string_view id);

} // namespace selfdoc

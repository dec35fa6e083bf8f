// A Markdown document laid out for the 80-column screen: CommonMark with
// the common extensions of the big code hosts (tables, strikethrough, task
// lists, autolinks), read by a real parser, written as document markup.
// Pure: UTF-8 text in, lines of markup (UTF-8) and findings out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "maker/pipeline/findings.h"
#include "maker/pipeline/text_lines.h"

namespace selfdoc {

// Headings become bars with jump marks by level (1 to 3), listed with their
// line numbers in a contents list at the top; paragraphs are wrapped, code
// blocks kept as written; lists, quotes, rules and tables are drawn; links
// show their text and a number, their addresses collected at the end.
// Raw HTML is shown as text, with a finding at its line. Every line with
// text opens with its own colour code and ends on the page colour.
std::vector<std::string> markdown_to_markup(std::string_view text, Findings& findings);

// The stage of --from markdown: text's lines read as Markdown and laid out.
void read_markdown(TextLines& text, Findings& findings);

} // namespace selfdoc

// What kind of text a document's input is, and so how it becomes the
// viewer's markup: the markup as written, what a terminal program printed,
// or Markdown.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace selfdoc {

enum class InputFormat { automatic, selfdoc, terminal, markdown };

// "auto", "selfdoc", "terminal", "markdown"; none for anything else.
std::optional<InputFormat> parse_input_format(std::string_view name);

// The format asked for, or under automatic the one the input shows:
// markdown for a file named .md or .markdown, terminal for input holding
// overstruck characters or colour sequences, else selfdoc.
InputFormat resolve_input_format(InputFormat asked, std::string_view path, std::span<const std::uint8_t> input);

} // namespace selfdoc

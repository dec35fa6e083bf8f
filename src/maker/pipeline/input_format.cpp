#include "maker/pipeline/input_format.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "maker/pipeline/terminal_text.h"

namespace selfdoc {

namespace {

bool has_markdown_name(std::string_view path)
{
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return false;
    std::string extension(path.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "md" || extension == "markdown";
}

} // namespace

std::optional<InputFormat> parse_input_format(std::string_view name)
{
    if (name == "auto")
        return InputFormat::automatic;
    if (name == "selfdoc")
        return InputFormat::selfdoc;
    if (name == "terminal")
        return InputFormat::terminal;
    if (name == "markdown")
        return InputFormat::markdown;
    return std::nullopt;
}

InputFormat resolve_input_format(InputFormat asked, std::string_view path, std::span<const std::uint8_t> input)
{
    if (asked != InputFormat::automatic)
        return asked;
    if (has_markdown_name(path))
        return InputFormat::markdown;
    if (looks_like_terminal_output(input))
        return InputFormat::terminal;
    return InputFormat::selfdoc;
}

} // namespace selfdoc

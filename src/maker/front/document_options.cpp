#include "maker/front/document_options.h"

#include <algorithm>
#include <charconv>

namespace selfdoc {

namespace {

// Tab stops and wrapping widths an author can mean: a stop every column to
// a stop every 32, a line of 20 columns to one of 1,020.
constexpr std::size_t widest_tab = 32;
constexpr std::size_t narrowest_wrap = 20;
constexpr std::size_t widest_wrap = 1020;

std::optional<std::size_t> number_in(const std::string& text, std::size_t low, std::size_t high)
{
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

Result<Done> read_options(const Arguments& arguments, DocumentOptions& options)
{
    options.title = arguments.value("--title");
    if (const auto name = arguments.value("--encoding")) {
        const auto encoding = parse_encoding(*name);
        if (!encoding)
            return Error::because("unknown encoding " + *name + " (" + encoding_names + ")");
        options.encoding = *encoding;
    }
    if (const auto name = arguments.value("--from")) {
        const auto format = parse_input_format(*name);
        if (!format)
            return Error::because("unknown --from " + *name + " (" + input_format_names() + ")");
        options.from = *format;
    }
    if (const auto tabs = arguments.value("--tabs")) {
        if (*tabs == "keep") {
            options.tab_width.reset();
        } else {
            options.tab_width = number_in(*tabs, 1, widest_tab);
            if (!options.tab_width)
                return Error::because("--tabs takes a number of columns from 1 to " +
                                      std::to_string(widest_tab) + ", or keep, not " + *tabs);
        }
    }
    if (const auto wrap = arguments.value("--wrap")) {
        options.wrap_width = number_in(*wrap, narrowest_wrap, widest_wrap);
        if (!options.wrap_width)
            return Error::because("--wrap takes a number of columns from " + std::to_string(narrowest_wrap) +
                                  " to " + std::to_string(widest_wrap) + ", not " + *wrap);
    }
    return Done{};
}

bool is_letter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool is_language_tag(std::string_view tag)
{
    // A language of 2 to 8 letters, then subtags of 1 to 8 letters or digits.
    std::size_t at = 0;
    std::size_t subtags = 0;
    while (at <= tag.size()) {
        const std::size_t end = std::min(tag.find('-', at), tag.size());
        const std::string_view subtag = tag.substr(at, end - at);
        const bool first = subtags == 0;
        if (subtag.empty() || subtag.size() > 8 || (first && subtag.size() < 2))
            return false;
        for (const char c : subtag) {
            if (!is_letter(c) && (first || !is_digit(c)))
                return false;
        }
        ++subtags;
        at = end + 1;
    }
    return true;
}

Result<DocumentCommand> parse_document_command(const std::vector<std::string>& args,
                                               std::set<std::string> valued,
                                               const std::map<std::string, std::string>& aliases,
                                               std::set<std::string> flags)
{
    valued.insert({"--title", "--encoding", "--from", "--tabs", "--wrap"});
    flags.insert({"--strict", "--quiet"});
    auto parsed = parse_arguments(args, valued, aliases, flags);
    if (!parsed.ok())
        return parsed.failure();
    DocumentCommand command{std::move(parsed.value()), {}, {}};
    const std::vector<std::string>& positional = command.arguments.positional;
    if (positional.size() != 1)
        return Error::because(positional.empty() ? "no INPUT given" : "more than one INPUT given");
    command.options.input = positional[0];
    if (const auto read = read_options(command.arguments, command.options); !read.ok())
        return read.failure();
    if (const auto lang = command.arguments.value("--lang")) {
        if (!is_language_tag(*lang))
            return Error::because("--lang: " + *lang + " is not a language tag (such as en, de or pt-BR)");
        command.options.lang = *lang;
    }
    command.reporting.strict = command.arguments.has("--strict");
    command.reporting.quiet = command.arguments.has("--quiet");
    command.options.title = command.arguments.value("--title");
    if (const auto name = command.arguments.value("--encoding")) {
        const auto encoding = parse_encoding(*name);
        if (!encoding)
            return Error::because("unknown encoding " + *name + " (auto, utf8 or cp437)");
        command.options.encoding = *encoding;
    }
    if (const auto lang = command.arguments.value("--lang")) {
        if (!is_language_tag(*lang))
            return Error{"", 0, 0, "--lang: " + *lang + " is not a language tag (such as en, de or pt-BR)"};
        command.options.lang = *lang;
    }
    return command;
}

Result<const Target*> chosen_target(const Arguments& arguments, const Targets& targets)
{
    const std::string name = arguments.value("--target").value_or(std::string(host_target));
    const Target* target = targets.find(name);
    if (target == nullptr)
        return Error::because("unknown target " + name + " (" + targets.names_with_host() + ")");
    return target;
}

Result<std::vector<const Target*>> chosen_targets(const Arguments& arguments, const Targets& targets)
{
    const std::string list = arguments.value("--target").value_or(std::string(host_target));
    if (list == "all")
        return targets.all();
    std::vector<const Target*> chosen;
    std::size_t begin = 0;
    while (begin <= list.size()) {
        const std::size_t comma = std::min(list.find(',', begin), list.size());
        const std::string name = list.substr(begin, comma - begin);
        const Target* target = targets.find(name);
        if (target == nullptr)
            return Error::because("unknown target " + (name.empty() ? std::string("''") : name) + " (" +
                                  targets.names_with_host() + ", a comma list of them, or all)");
        if (std::find(chosen.begin(), chosen.end(), target) == chosen.end())
            chosen.push_back(target);
        begin = comma + 1;
    }
    return chosen;
}

} // namespace selfdoc

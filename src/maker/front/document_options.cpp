#include "maker/front/document_options.h"

#include <algorithm>

namespace selfdoc {

namespace {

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
                                               const std::map<std::string, std::string>& aliases)
{
    valued.insert({"--title", "--encoding", "--layout"});
    auto parsed = parse_arguments(args, valued, aliases);
    if (!parsed.ok())
        return parsed.failure();
    DocumentCommand command{std::move(parsed.value()), {}};
    const std::vector<std::string>& positional = command.arguments.positional;
    if (positional.size() != 1)
        return Error::because(positional.empty() ? "no INPUT given" : "more than one INPUT given");
    command.options.input = positional[0];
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
    if (const auto name = command.arguments.value("--layout")) {
        if (*name != "classic" && *name != "large")
            return Error::because("unknown layout " + *name + " (classic or large)");
        command.options.layout = *name == "large" ? BlockLayout::large : BlockLayout::classic;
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

} // namespace selfdoc

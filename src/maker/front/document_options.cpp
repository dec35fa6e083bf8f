#include "maker/front/document_options.h"

namespace selfdoc {

Result<DocumentCommand> parse_document_command(const std::vector<std::string>& args,
                                               std::set<std::string> valued,
                                               const std::map<std::string, std::string>& aliases)
{
    valued.insert({"--title", "--encoding", "--from"});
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
    if (const auto name = command.arguments.value("--from")) {
        const auto format = parse_input_format(*name);
        if (!format)
            return Error::because("unknown input format " + *name + " (auto, selfdoc, terminal or markdown)");
        command.options.format = *format;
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

#include "maker/front/command_line.h"

namespace selfdoc {

std::optional<std::string> Arguments::value(const std::string& option) const
{
    const auto found = values.find(option);
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

Result<Arguments> parse_arguments(const std::vector<std::string>& args, const std::set<std::string>& valued,
                                  const std::map<std::string, std::string>& aliases,
                                  const std::set<std::string>& flag_options)
{
    Arguments parsed;
    bool options_done = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (options_done || arg == "-" || arg.empty() || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_done = true;
            continue;
        }
        std::optional<std::string> inline_value;
        if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            inline_value = arg.substr(equals + 1);
            arg.resize(equals);
        }
        if (const auto alias = aliases.find(arg); alias != aliases.end())
            arg = alias->second;
        if (flag_options.count(arg) != 0) {
            if (inline_value)
                return Error::because(arg + " takes no value");
            parsed.flags.insert(arg);
            continue;
        }
        if (valued.count(arg) == 0)
            return Error::because("unknown option " + arg);
        if (!inline_value) {
            if (i + 1 >= args.size())
                return Error::because(arg + " needs a value");
            inline_value = args[++i];
        }
        parsed.values[arg] = *inline_value;
    }
    return parsed;
}

} // namespace selfdoc

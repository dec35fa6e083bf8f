// mkselfdoc's command line: options with and without values, positional
// arguments, and the usage error that a wrong one gives.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "maker/base/result.h"

namespace selfdoc {

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> values;
    std::set<std::string> flags; // the options without a value that were given

    [[nodiscard]] std::optional<std::string> value(const std::string& option) const;
    [[nodiscard]] bool has(const std::string& flag) const { return flags.count(flag) != 0; }
};

// valued: the options that take a value (given as "--opt V" or "--opt=V");
// aliases map short spellings to them ("-o" to "--output"). "-" alone and
// everything after "--" are positional. flag_options: the options that
// take none. The error is the usage error.
Result<Arguments> parse_arguments(const std::vector<std::string>& args, const std::set<std::string>& valued,
                                  const std::map<std::string, std::string>& aliases = {},
                                  const std::set<std::string>& flag_options = {});

} // namespace selfdoc

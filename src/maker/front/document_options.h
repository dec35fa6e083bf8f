// The command line of a command that reads a document (pack, check,
// preview): one INPUT, --title, --encoding and --from, and the command's own
// options.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "maker/base/result.h"
#include "maker/front/command_line.h"
#include "maker/pipeline/prepared_document.h"
#include "maker/front/targets.h"

namespace selfdoc {

struct DocumentCommand {
    Arguments arguments;
    DocumentOptions options;
};

// valued and aliases: the command's own options. The error is the usage error.
Result<DocumentCommand> parse_document_command(const std::vector<std::string>& args,
                                               std::set<std::string> valued,
                                               const std::map<std::string, std::string>& aliases = {});

// The target --target names, host when none is named. The error is the
// usage error, with the names there are.
Result<const Target*> chosen_target(const Arguments& arguments, const Targets& targets);

} // namespace selfdoc

// mkselfdoc's commands, one file each: each takes the arguments after its
// name and the targets this mkselfdoc writes, and returns the exit status.
#pragma once

#include <string>
#include <vector>

#include "maker/front/targets.h"

namespace selfdoc {

using CommandArguments = std::vector<std::string>;

int pack_command(const CommandArguments& args, const Targets& targets);
int check_command(const CommandArguments& args, const Targets& targets);
int preview_command(const CommandArguments& args, const Targets& targets);
int unpack_command(const CommandArguments& args, const Targets& targets);
int info_command(const CommandArguments& args, const Targets& targets);

} // namespace selfdoc

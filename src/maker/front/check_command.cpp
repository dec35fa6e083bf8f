// check: what pack would refuse, as errors, and likely slips, as warnings.
#include "maker/files/standard_streams.h"
#include "maker/front/command_reports.h"
#include "maker/front/commands.h"
#include "maker/front/document_options.h"
#include "maker/front/target_document.h"

namespace selfdoc {

namespace {

// "FILE:LINE:COLUMN: error: reason", as a compiler says it.
int print_error(const Error& error)
{
    Error marked = error;
    marked.reason = "error: " + error.reason;
    print_err(marked.located() + "\n");
    return exit_failure;
}

} // namespace

int check_command(const CommandArguments& args, const Targets& targets)
{
    const auto parsed = parse_document_command(args, {"--target"});
    if (!parsed.ok())
        return usage_error(parsed.error()->reason);
    const auto chosen = chosen_target(parsed.value().arguments, targets);
    if (!chosen.ok())
        return usage_error(chosen.error()->reason);
    const auto prepared = prepare_for_target(parsed.value().options, *chosen.value(), targets);
    if (!prepared.ok())
        return print_error(*prepared.error());
    print_findings(prepared.value().file, prepared.value().findings);
    return exit_ok;
}

} // namespace selfdoc

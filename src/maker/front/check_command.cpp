// check: what pack would refuse, as errors, and likely slips, as warnings,
// for each target named.
#include <set>

#include "maker/files/standard_streams.h"
#include "maker/front/command_reports.h"
#include "maker/front/commands.h"
#include "maker/front/document_options.h"
#include "maker/front/target_document.h"

namespace selfdoc {

namespace {

// "FILE:LINE:COLUMN: error: reason", as a compiler says it.
std::string error_line(const Error& error)
{
    Error marked = error;
    marked.reason = "error: " + error.reason;
    return marked.located() + "\n";
}

} // namespace

int check_command(const CommandArguments& args, const Targets& targets)
{
    const auto parsed = parse_document_command(args, {"--target"});
    if (!parsed.ok())
        return usage_error(parsed.error()->reason);
    const DocumentCommand& command = parsed.value();
    const auto chosen = chosen_targets(command.arguments, targets);
    if (!chosen.ok())
        return usage_error(chosen.error()->reason);
    std::set<std::string> errors_said;
    bool findings_said = false;
    int status = exit_ok;
    // What the checks find is said once, after the first target's error
    // or without one: a document too large is checked all the same.
    const auto say = [&](const std::string& file, const Findings& findings) {
        if (findings_said)
            return;
        findings_said = true;
        if (!command.reporting.quiet)
            print_findings(file, findings, command.reporting.strict);
        if (command.reporting.strict && findings.warnings() > 0)
            status = exit_failure;
    };
    for (const Target* target : chosen.value()) {
        Findings found_too_large;
        const auto prepared = prepare_for_target(command.options, *target, targets, &found_too_large);
        if (prepared.ok()) {
            say(prepared.value().file, prepared.value().findings);
            continue;
        }
        const std::string text = error_line(*prepared.error());
        if (errors_said.insert(text).second)
            print_err(text);
        status = exit_failure;
        if (found_too_large.count() > 0)
            say(prepared.error()->file, found_too_large);
    }
    return status;
}

} // namespace selfdoc

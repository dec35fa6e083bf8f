// pack: a document into a new viewer program of each target named.
#include <algorithm>
#include <set>

#include "maker/files/output_file.h"
#include "maker/files/output_guard.h"
#include "maker/files/standard_streams.h"
#include "maker/front/command_reports.h"
#include "maker/front/commands.h"
#include "maker/front/document_options.h"
#include "maker/front/output_names.h"
#include "maker/front/target_document.h"

namespace selfdoc {

namespace {

constexpr mode_t program_mode = 0777;
constexpr mode_t data_mode = 0666;

// One run of pack over the targets it names: what has been said already,
// so that each warning and error is said once.
class PackRun {
public:
    PackRun(const DocumentCommand& command, const Targets& targets) : m_command(command), m_targets(targets)
    {
    }

    // Writes the target's program to output; false when it was refused.
    bool pack_for(const Target& target, const std::string& output)
    {
        const DocumentOptions& options = m_command.options;
        if (!target.layout().ok())
            return refuse(*prepare_for_target(options, target, m_targets).error());
        if (const auto guarded = refuse_overwriting(output, options.input, "the input document");
            !guarded.ok())
            return refuse(*guarded.error());
        const auto prepared = prepare_for_target(options, target, m_targets);
        if (!prepared.ok())
            return refuse(*prepared.error());
        Findings findings;
        if (!m_findings_said) {
            findings.append(prepared.value().findings);
            m_findings_said = true;
        }
        if (output != "-") {
            if (const auto doubt = target.name_doubt(file_name_of(output)))
                findings.add({0, 0, "the name of a " + std::string(target.name()) + " program: " + *doubt,
                              FindingKind::warning, output});
        }
        // The warnings go out before the program: one that nobody could be
        // told of leaves no program behind it, and the exit status says so.
        if (!m_command.reporting.quiet)
            print_findings(prepared.value().file, findings, m_command.reporting.strict);
        if (standard_error_failed())
            return false;
        if (m_command.reporting.strict &&
            (prepared.value().findings.warnings() > 0 || findings.warnings() > 0))
            return refuse(Error::about(output, "not written: --strict makes every warning an error"));
        const auto program = target.write(*prepared.value().image, options);
        if (!program.ok())
            return refuse(*program.error());
        const OutputRules rules{.new_mode = target.executable() ? program_mode : data_mode,
                                .executable = target.executable(),
                                .terminal_bytes = std::nullopt,
                                .terminal_refusal = "a program is written to a file, a pipe or a device"};
        if (const auto written = write_output(output, program.value(), rules); !written.ok())
            return refuse(*written.error());
        return true;
    }

private:
    bool refuse(const Error& error)
    {
        const std::string text = error.located();
        if (m_errors_said.insert(text).second)
            report(error);
        return false;
    }

    const DocumentCommand& m_command;
    const Targets& m_targets;
    bool m_findings_said = false;
    std::set<std::string> m_errors_said;
};

} // namespace

int pack_command(const CommandArguments& args, const Targets& targets)
{
    const auto parsed =
        parse_document_command(args, {"--output", "--target", "--lang"}, {{"-o", "--output"}});
    if (!parsed.ok())
        return usage_error(parsed.error()->reason);
    const DocumentCommand& command = parsed.value();
    const auto output = command.arguments.value("--output");
    const auto chosen = chosen_targets(command.arguments, targets);
    if (!chosen.ok())
        return usage_error(chosen.error()->reason);
    if (output && chosen.value().size() > 1)
        return usage_error("-o names one program; with several targets each is written beside the input "
                           "under its usual name");
    if (!output && command.options.input == "-")
        return usage_error("pack of the standard input needs -o OUTPUT");
    const bool page = std::any_of(chosen.value().begin(), chosen.value().end(),
                                  [](const Target* target) { return target->name() == "html"; });
    if (command.options.lang && !page)
        return usage_error("--lang is for --target html (the language an HTML page says it is in)");
    PackRun run(command, targets);
    std::string refused;
    for (const Target* target : chosen.value()) {
        if (!run.pack_for(*target, output.value_or(usual_output(command.options.input, *target))))
            refused += (refused.empty() ? "" : ", ") + std::string(target->name());
    }
    if (refused.empty())
        return exit_ok;
    if (chosen.value().size() > 1)
        print_err("mkselfdoc: not written for " + refused + "\n");
    return exit_failure;
}

} // namespace selfdoc

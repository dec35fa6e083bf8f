#include "maker/front/command_reports.h"

#include "maker/files/standard_streams.h"

namespace selfdoc {

int usage_error(const std::string& message)
{
    print_err("mkselfdoc: " + message + "\nTry 'mkselfdoc --help'.\n");
    return exit_usage;
}

int report(const Error& error)
{
    print_err("mkselfdoc: " + error.located() + "\n");
    return exit_failure;
}

void print_findings(const std::string& file, const Findings& findings, bool as_errors)
{
    std::string text;
    for (const Finding& finding : findings.kept()) {
        const std::string place = finding.subject.empty() ? file + ":" + std::to_string(finding.line) + ":" +
                                                                std::to_string(finding.column)
                                                          : finding.subject;
        const char* label = finding.kind == FindingKind::note ? "note" : as_errors ? "error" : "warning";
        text += place + ": " + label + ": " + finding.message + "\n";
    }
    if (findings.more() > 0) {
        const std::size_t warnings = findings.more() - findings.more_notes();
        const std::size_t notes = findings.more_notes();
        const auto counted = [](std::size_t count, const char* word) {
            return std::to_string(count) + " more " + word + (count == 1 ? "" : "s");
        };
        text += "... and " +
                (warnings == 0 ? counted(notes, "note")
                 : notes == 0  ? counted(warnings, "warning")
                               : counted(warnings, "warning") + " and " + counted(notes, "note")) +
                "\n";
    }
    print_err(text);
}

} // namespace selfdoc

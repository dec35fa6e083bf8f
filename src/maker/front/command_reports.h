// How mkselfdoc's commands tell the user what went wrong and what they
// found: the exit statuses, usage errors, errors naming a file, warnings.
#pragma once

#include <string>

#include "maker/base/result.h"
#include "maker/pipeline/findings.h"

namespace selfdoc {

inline constexpr int exit_ok = 0;
inline constexpr int exit_failure = 1; // a document or file error
inline constexpr int exit_usage = 2;   // a wrong command line

// "mkselfdoc: MESSAGE" and the hint at --help; returns exit_usage.
int usage_error(const std::string& message);

// "mkselfdoc: FILE:LINE:COLUMN: reason"; returns exit_failure.
int report(const Error& error);

// Each kept finding as "FILE:LINE:COLUMN: warning: message" (or "note:",
// and "SUBJECT: warning: message" for one about an option), then how many
// more there were. as_errors: the warnings are said as errors, as
// --strict makes them.
void print_findings(const std::string& file, const Findings& findings, bool as_errors = false);

} // namespace selfdoc

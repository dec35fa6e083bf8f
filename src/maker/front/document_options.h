// The command line of a command that reads a document (pack, check,
// preview): one INPUT, the options of how it is read (--title, --encoding,
// --from, --tabs, --wrap), of what is said about it (--strict, --quiet),
// and the command's own options (among them pack's --lang).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "maker/base/result.h"
#include "maker/front/command_line.h"
#include "maker/front/targets.h"
#include "maker/pipeline/prepared_document.h"

namespace selfdoc {

// What a command says of a document.
struct Reporting {
    bool strict = false; // every warning an error: exit 1, nothing written
    bool quiet = false;  // no warnings or notes printed (errors still are)
};

struct DocumentCommand {
    Arguments arguments;
    DocumentOptions options;
    Reporting reporting;
};

// valued, aliases and flags: the command's own options. The error is the
// usage error.
Result<DocumentCommand> parse_document_command(const std::vector<std::string>& args,
                                               std::set<std::string> valued,
                                               const std::map<std::string, std::string>& aliases = {},
                                               std::set<std::string> flags = {});

// Whether tag is a language tag as an HTML page's lang takes it: a
// language of 2 to 8 letters, then subtags of up to 8 letters or digits,
// joined by hyphens (en, de-CH, zh-Hant-TW).
bool is_language_tag(std::string_view tag);

// The target --target names, host when none is named. The error is the
// usage error, with the names there are.
Result<const Target*> chosen_target(const Arguments& arguments, const Targets& targets);

// The targets --target names: one, a comma list, or "all"; host when none
// is named; each once, in the order given.
Result<std::vector<const Target*>> chosen_targets(const Arguments& arguments, const Targets& targets);

} // namespace selfdoc

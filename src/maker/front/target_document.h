// The one way pack and check make a document ready for a target's
// program, so that both report a fault the same way, about the right file:
// a target this mkselfdoc cannot write is laid at the door of its
// installation, a document too large is worded by the target, every other
// error names the input and the place in it.
#pragma once

#include "maker/base/result.h"
#include "maker/front/targets.h"
#include "maker/pipeline/prepared_document.h"

namespace selfdoc {

// The failure is always an Error. found_too_large: as prepare_document
// takes it.
Result<PreparedDocument> prepare_for_target(const DocumentOptions& options, const Target& target,
                                            const Targets& targets, Findings* found_too_large = nullptr);

// The failure as an error, a document too large worded by its target.
Error explained(const Failure& failure, const Target& target);

} // namespace selfdoc

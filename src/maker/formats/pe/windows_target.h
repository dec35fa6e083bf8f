// The Windows target: a console program for x86-64 Windows, a copy of the
// viewer mkselfdoc carries with the document in its document section.
#pragma once

#include <memory>

#include "maker/formats/target.h"

namespace selfdoc {

// carried: the stripped Windows viewer, empty when mkselfdoc was built without it.
std::unique_ptr<Target> windows_target(Bytes carried, Bytes carried_large = {});

} // namespace selfdoc

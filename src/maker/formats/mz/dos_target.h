// The DOS target: an MS-DOS program made of the DOS viewer's load module
// that mkselfdoc carries, an MZ header and the document block.
#pragma once

#include <memory>

#include "maker/formats/target.h"

namespace selfdoc {

// carried: the load module, empty when mkselfdoc was built without it.
std::unique_ptr<Target> dos_target(Bytes carried);

} // namespace selfdoc

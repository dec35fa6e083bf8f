// The Linux targets: static ELF viewers for x86-64 and arm64, a copy of the
// viewer mkselfdoc carries with the document in its segment section.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "maker/formats/target.h"

namespace selfdoc {

// name: as --target names it; machine: the ELF machine number; carried:
// the stripped viewer, empty when mkselfdoc was built without it, and then
// missing says how to build it; carried_large: the large layout's viewer,
// or empty.
std::unique_ptr<Target> linux_target(std::string_view name, std::uint16_t machine, Bytes carried,
                                     Bytes carried_large, std::string_view missing);

} // namespace selfdoc

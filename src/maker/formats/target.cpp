#include "maker/formats/target.h"

namespace selfdoc {

Error damaged_carried_viewer(std::string_view target, const Error& reason)
{
    return Error::because("it carries a damaged " + std::string(target) + " viewer (" + reason.reason +
                          "): build or install mkselfdoc again");
}

Result<Done> Target::large_layout() const
{
    return Error::because(std::string(name()) + " programs keep the classic layout");
}

Result<std::vector<std::uint8_t>> Target::write_large(Bytes /*image*/,
                                                      const DocumentOptions& /*options*/) const
{
    return large_layout().failure();
}

} // namespace selfdoc

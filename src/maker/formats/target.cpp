#include "maker/formats/target.h"

namespace selfdoc {

Error damaged_carried_viewer(std::string_view target, const Error& reason)
{
    return Error::because("it carries a damaged " + std::string(target) + " viewer (" + reason.reason +
                          "): build or install mkselfdoc again");
}

} // namespace selfdoc

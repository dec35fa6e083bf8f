#include "maker/base/result.h"

namespace selfdoc {

std::string Error::located() const
{
    if (file.empty())
        return reason;
    if (line == 0)
        return file + ": " + reason;
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + reason;
}

} // namespace selfdoc

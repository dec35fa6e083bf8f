#include "maker/formats/target.h"

#include <algorithm>
#include <cctype>

namespace selfdoc {

Error damaged_carried_viewer(std::string_view target, const Error& reason)
{
    return Error::because("it carries a damaged " + std::string(target) + " viewer (" + reason.reason +
                          "): build or install mkselfdoc again");
}

} // namespace selfdoc

namespace selfdoc {

bool has_extension(std::string_view file_name, std::string_view extension)
{
    if (file_name.size() <= extension.size())
        return false;
    const std::string_view end = file_name.substr(file_name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace selfdoc

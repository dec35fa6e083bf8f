#include "maker/front/output_names.h"

namespace selfdoc {

std::string file_name_of(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string document_stem(const std::string& input)
{
    std::string name = file_name_of(input);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return name;
    return name.substr(0, dot);
}

std::string usual_output(const std::string& input, const Target& target)
{
    const std::size_t slash = input.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string() : input.substr(0, slash + 1);
    return directory + target.usual_name(document_stem(input));
}

} // namespace selfdoc

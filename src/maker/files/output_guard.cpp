#include "maker/files/output_guard.h"

#include <sys/stat.h>
#include <unistd.h>

namespace selfdoc {

namespace {

bool same_node(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether path names the file behind the information, through any links.
bool names(const std::string& path, const struct stat& file)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && same_node(info, file);
}

} // namespace

Result<Done> refuse_overwriting(const std::string& output, const std::string& input,
                                std::string_view input_kind)
{
    if (output == "-")
        return Done{};
    struct stat read {};
    const bool input_known =
        input == "-" ? ::fstat(STDIN_FILENO, &read) == 0 : ::stat(input.c_str(), &read) == 0;
    if (input_known && names(output, read))
        return Error::about(output, "is " + std::string(input_kind) +
                                        (input == "-" ? " (the standard input)" : "") +
                                        "; it is not overwritten");
    struct stat self {};
    if (::stat("/proc/self/exe", &self) == 0 && names(output, self))
        return Error::about(output, "is this mkselfdoc; it is not overwritten");
    return Done{};
}

} // namespace selfdoc

#include "maker/files/output_guard.h"

#include <sys/stat.h>
#include <unistd.h>

#include "maker/files/named_descriptor.h"

namespace selfdoc {

namespace {

bool same_node(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What the output would write over: the node behind a descriptor the
// output names, where that holds data (a pipe or a socket shared with the
// input is written whatever it reads from), or the node the path leads to.
bool written_node(const std::string& output, struct stat& node)
{
    const auto descriptor = named_descriptor(output);
    if (!descriptor.ok())
        return false; // the write says why
    if (!descriptor.value())
        return ::stat(output.c_str(), &node) == 0;
    return ::fstat(*descriptor.value(), &node) == 0 && (S_ISREG(node.st_mode) || S_ISBLK(node.st_mode));
}

} // namespace

Result<Done> refuse_overwriting(const std::string& output, const std::string& input,
                                std::string_view input_kind)
{
    struct stat written {};
    if (!written_node(output, written))
        return Done{};
    const std::string name = output_display_name(output);
    struct stat read {};
    const bool input_known =
        input == "-" ? ::fstat(STDIN_FILENO, &read) == 0 : ::stat(input.c_str(), &read) == 0;
    if (input_known && same_node(read, written))
        return Error::about(name, "is " + std::string(input_kind) +
                                      (input == "-" ? " (the standard input)" : "") +
                                      "; it is not overwritten");
    struct stat self {};
    if (::stat("/proc/self/exe", &self) == 0 && same_node(self, written))
        return Error::about(name, "is this mkselfdoc; it is not overwritten");
    return Done{};
}

} // namespace selfdoc

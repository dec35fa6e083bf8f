#include "maker/files/named_descriptor.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "maker/files/standard_streams.h"

namespace selfdoc {

namespace {

// As many links as the kernel follows in one name.
constexpr int most_links = 40;
// Descriptor numbers, as digits: far above any limit of open files.
constexpr std::size_t longest_number = 9;

bool is_number(std::string_view text)
{
    return !text.empty() && text.size() <= longest_number &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string name_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_node(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether folder is the process's own descriptor folder: as the system
// finds it, whatever links lead there, or by its name where /proc is not
// mounted (the descriptors are the process's all the same).
bool is_descriptor_folder(const std::string& folder)
{
    const char* const own_folders[] = {"/proc/self/fd", "/proc/thread-self/fd"};
    struct stat found {};
    if (::stat(folder.c_str(), &found) == 0) {
        return std::any_of(std::begin(own_folders), std::end(own_folders), [&](const char* own) {
            struct stat info {};
            return ::stat(own, &info) == 0 && same_node(info, found);
        });
    }
    return std::find(std::begin(own_folders), std::end(own_folders), folder) != std::end(own_folders) ||
           folder == "/proc/" + std::to_string(::getpid()) + "/fd" || folder == "/dev/fd";
}

std::optional<std::string> link_text(const std::string& path)
{
    char text[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text)
        return std::nullopt;
    return std::string(text, static_cast<std::size_t>(length));
}

} // namespace

Result<std::optional<int>> named_descriptor(const std::string& path)
{
    if (path == "-")
        return std::optional<int>(STDOUT_FILENO);
    std::string current = path;
    for (int links = 0; links <= most_links; ++links) {
        const std::string name = name_of(current);
        if (is_number(name) && is_descriptor_folder(folder_of(current))) {
            const int descriptor = std::stoi(name);
            if (::fcntl(descriptor, F_GETFD) == -1)
                return Error::about(path, "descriptor " + std::to_string(descriptor) + " is not open");
            return std::optional<int>(descriptor);
        }
        struct stat node {};
        if (::lstat(current.c_str(), &node) != 0 || !S_ISLNK(node.st_mode))
            break;
        const auto text = link_text(current);
        if (!text)
            break;
        current = text->front() == '/' ? *text : folder_of(current) + "/" + *text;
    }
    return std::optional<int>();
}

std::string output_display_name(const std::string& path)
{
    return path == "-" ? std::string(standard_output_name) : path;
}

} // namespace selfdoc

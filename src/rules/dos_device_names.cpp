#include "rules/dos_device_names.h"

#include <array>
#include <cstring>
#include <string_view>

namespace selfdoc {

namespace {

struct DeviceName {
    std::string_view name;
    DosDevice device;
};

constexpr std::array<DeviceName, 4> device_names{{
    {"NUL", DosDevice::null_device},
    {"LPT1", DosDevice::printer_1},
    {"PRN", DosDevice::printer_1},
    {"LPT2", DosDevice::printer_2},
}};

constexpr std::size_t longest_name = 4;

} // namespace

DosDevice dos_device_named(const char* name)
{
    std::size_t length = std::strlen(name);
    if (length > 0 && name[length - 1] == ':')
        --length;
    if (length == 0 || length > longest_name)
        return DosDevice::none;
    std::array<char, longest_name> upper{};
    for (std::size_t i = 0; i < length; ++i) {
        const char c = name[i];
        upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    const std::string_view typed(upper.data(), length);
    for (const DeviceName& entry : device_names) {
        if (entry.name == typed)
            return entry.device;
    }
    return DosDevice::none;
}

} // namespace selfdoc

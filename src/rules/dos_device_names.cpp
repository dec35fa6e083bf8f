#include "rules/dos_device_names.h"

#include <stddef.h>

namespace selfdoc {

namespace {

struct DeviceName {
    const char* name;
    DosDevice device;
};

constexpr DeviceName device_names[] = {
    {"NUL", DosDevice::null_device},
    {"LPT1", DosDevice::printer_1},
    {"PRN", DosDevice::printer_1},
    {"LPT2", DosDevice::printer_2},
};

constexpr size_t longest_name = 4;

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the first length characters of typed, in capitals, are the name.
bool names(const char* typed, size_t length, const char* name)
{
    size_t index = 0;
    for (; index < length; ++index) {
        if (name[index] == '\0' || upper(typed[index]) != name[index])
            return false;
    }
    return name[index] == '\0';
}

} // namespace

DosDevice dos_device_named(const char* name)
{
    size_t length = 0;
    while (length <= longest_name + 1 && name[length] != '\0')
        ++length;
    if (length > 0 && name[length - 1] == ':')
        --length;
    if (length == 0 || length > longest_name)
        return DosDevice::none;
    for (const DeviceName& entry : device_names) {
        if (names(name, length, entry.name))
            return entry.device;
    }
    return DosDevice::none;
}

} // namespace selfdoc

#include "console/win32/windows_files.h"

#include <windows.h>

#include "rules/code_page_437.h"
#include "state/input_field.h"

namespace selfdoc {

namespace {

// Files open at one time; print has one at most.
constexpr int most_files = 4;
HANDLE open_handles[most_files] = {};

// Room for the longest name the print field holds and its end: the field's
// places, the last of which always ends the name.
constexpr int name_capacity = static_cast<int>(decltype(TargetField::places)::size());

// The typed name's code page 437 bytes as UTF-16; false for an empty name
// or one too long.
bool wide_name(const char* name, wchar_t (&wide)[name_capacity])
{
    if (name == nullptr || name[0] == '\0')
        return false;
    int length = 0;
    for (; name[length] != '\0'; ++length) {
        if (length + 1 >= name_capacity)
            return false;
        wide[length] = static_cast<wchar_t>(code_page_437[static_cast<uint8_t>(name[length])]);
    }
    wide[length] = 0;
    return true;
}

bool open_named(const char* name, DWORD access, DWORD disposition, FileHandle& handle)
{
    wchar_t wide[name_capacity];
    if (!wide_name(name, wide))
        return false;
    for (int slot = 0; slot < most_files; ++slot) {
        if (open_handles[slot] != nullptr)
            continue;
        // A folder cannot be opened for writing: it fails here, as on the PC.
        const HANDLE file = CreateFileW(wide, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        open_handles[slot] = file;
        handle = slot;
        return true;
    }
    return false;
}

HANDLE handle_of(FileHandle handle)
{
    return handle >= 0 && handle < most_files ? open_handles[handle] : nullptr;
}

} // namespace

bool WindowsFiles::create_file(const char* name, FileHandle& handle)
{
    return open_named(name, GENERIC_WRITE, CREATE_ALWAYS, handle);
}

bool WindowsFiles::open_file(const char* name, FileHandle& handle)
{
    return open_named(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, handle);
}

int32_t WindowsFiles::write_file(FileHandle handle, const uint8_t* bytes, uint16_t count)
{
    const HANDLE file = handle_of(handle);
    if (file == nullptr)
        return -1;
    int32_t written = 0;
    while (written < count) {
        DWORD done = 0;
        if (!WriteFile(file, bytes + written, static_cast<DWORD>(count - written), &done, nullptr))
            return written == 0 ? -1 : written;
        if (done == 0)
            return written;
        written += static_cast<int32_t>(done);
    }
    return written;
}

void WindowsFiles::close_file(FileHandle handle)
{
    const HANDLE file = handle_of(handle);
    if (file == nullptr)
        return;
    CloseHandle(file);
    open_handles[handle] = nullptr;
}

} // namespace selfdoc

#include "console/win32/windows_files.h"

#include "console/win32/windows_spooler.h"
#include "rules/code_page_437.h"
#include "rules/dos_device_names.h"
#include "state/input_field.h"

namespace selfdoc {

namespace {

// What a handle stands for: a file or device, or a job for the spooler.
struct OpenTarget {
    HANDLE handle = nullptr;
    bool printer_job = false;
    bool whole = false; // a job: every byte was written
};

// Files open at one time; print has one at most.
constexpr int most_files = 4;
OpenTarget open_targets[most_files] = {};

// Why the last file service failed; none after one that did not.
FileTrouble last_trouble = FileTrouble::none;

// The name print jobs are listed under.
constexpr int job_name_room = 80;
wchar_t job_name[job_name_room] = L"selfdoc";

// Room for the longest name the print field holds and its end: the field's
// places, the last of which always ends the name.
constexpr int name_capacity = static_cast<int>(decltype(TargetField::places)::size());

bool refuse(FileTrouble trouble)
{
    last_trouble = trouble;
    return false;
}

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

// What the system's error code says of the target.
FileTrouble trouble_of(DWORD error, const wchar_t* name)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
        return FileTrouble::not_found;
    case ERROR_ACCESS_DENIED: {
        // A folder cannot be opened for writing.
        const DWORD attributes = name != nullptr ? GetFileAttributesW(name) : INVALID_FILE_ATTRIBUTES;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return FileTrouble::is_folder;
        return FileTrouble::denied;
    }
    case ERROR_WRITE_PROTECT:
        return FileTrouble::denied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileTrouble::disk_full;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return FileTrouble::no_reader;
    default:
        return FileTrouble::none;
    }
}

int free_slot()
{
    for (int slot = 0; slot < most_files; ++slot) {
        if (open_targets[slot].handle == nullptr)
            return slot;
    }
    return -1;
}

// A printer's name with no port behind it: the default printer.
bool start_job(int slot, FileHandle& handle)
{
    HANDLE printer = nullptr;
    const FileTrouble trouble = start_printer_job(job_name, printer);
    if (trouble != FileTrouble::none)
        return refuse(trouble);
    open_targets[slot] = OpenTarget{printer, true, false};
    handle = slot;
    return true;
}

bool open_named(const char* name, DWORD access, DWORD disposition, FileHandle& handle)
{
    last_trouble = FileTrouble::none;
    wchar_t wide[name_capacity];
    if (!wide_name(name, wide))
        return refuse(FileTrouble::not_found);
    const int slot = free_slot();
    if (slot < 0)
        return refuse(FileTrouble::none);
    // A folder cannot be opened for writing: it fails here, as on the PC.
    const HANDLE file = CreateFileW(wide, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const DosDevice device = dos_device_named(name);
        const bool printer = device == DosDevice::printer_1 || device == DosDevice::printer_2;
        if (printer && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND))
            return start_job(slot, handle);
        return refuse(trouble_of(error, wide));
    }
    open_targets[slot] = OpenTarget{file, false, false};
    handle = slot;
    return true;
}

OpenTarget* target_of(FileHandle handle)
{
    if (handle < 0 || handle >= most_files || open_targets[handle].handle == nullptr)
        return nullptr;
    return &open_targets[handle];
}

int32_t write_whole(HANDLE file, const uint8_t* bytes, uint16_t count)
{
    int32_t written = 0;
    while (written < count) {
        DWORD done = 0;
        if (!WriteFile(file, bytes + written, static_cast<DWORD>(count - written), &done, nullptr)) {
            last_trouble = trouble_of(GetLastError(), nullptr);
            return written == 0 ? -1 : written;
        }
        if (done == 0) {
            last_trouble = FileTrouble::none;
            return written;
        }
        written += static_cast<int32_t>(done);
    }
    return written;
}

} // namespace

void WindowsFiles::name_jobs(const wchar_t* name)
{
    int length = 0;
    for (; name[length] != 0 && length + 1 < job_name_room; ++length)
        job_name[length] = name[length];
    if (length > 0)
        job_name[length] = 0;
}

FileTrouble WindowsFiles::file_trouble()
{
    return last_trouble;
}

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
    last_trouble = FileTrouble::none;
    OpenTarget* target = target_of(handle);
    if (target == nullptr)
        return -1;
    if (!target->printer_job)
        return write_whole(target->handle, bytes, count);
    const int32_t written = write_printer_job(target->handle, bytes, count, last_trouble);
    target->whole = written == count;
    return written;
}

bool WindowsFiles::close_file(FileHandle handle)
{
    last_trouble = FileTrouble::none;
    OpenTarget* target = target_of(handle);
    if (target == nullptr)
        return false;
    const OpenTarget closing = *target;
    *target = OpenTarget{};
    if (closing.printer_job) {
        const FileTrouble trouble = end_printer_job(closing.handle, closing.whole);
        return trouble == FileTrouble::none || refuse(trouble);
    }
    return CloseHandle(closing.handle) != FALSE || refuse(trouble_of(GetLastError(), nullptr));
}

} // namespace selfdoc

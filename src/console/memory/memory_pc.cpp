#include "console/memory/memory_pc.h"

#include <algorithm>
#include <string_view>

namespace selfdoc {

void MemoryPc::push_keys(const std::vector<Key>& keys)
{
    m_keys.insert(m_keys.end(), keys.begin(), keys.end());
}

bool MemoryPc::take_key(Key& key)
{
    if (m_keys.empty())
        return false;
    key = m_keys.front();
    m_keys.pop_front();
    return true;
}

KeyRead MemoryPc::read_key()
{
    KeyRead result;
    result.ended = !take_key(result.key);
    return result;
}

bool MemoryPc::open_handle(const std::string& name, FileHandle& handle)
{
    m_trouble = FileTrouble::none;
    handle = m_next_handle++;
    m_open[handle] = OpenFile{name, 0};
    return true;
}

bool MemoryPc::refuse(FileTrouble trouble)
{
    m_trouble = trouble;
    return false;
}

namespace {

// What a name says of itself: nothing, or that it names no file.
FileTrouble name_trouble(std::string_view name)
{
    if (name.empty())
        return FileTrouble::not_found;
    return name.back() == '/' || name.back() == '\\' ? FileTrouble::is_folder : FileTrouble::none;
}

} // namespace

bool MemoryPc::create_file(const char* name, FileHandle& handle)
{
    if (m_failing != FileTrouble::none)
        return refuse(m_failing);
    if (const FileTrouble trouble = name_trouble(name); trouble != FileTrouble::none)
        return refuse(trouble);
    m_files[name].clear();
    return open_handle(name, handle);
}

bool MemoryPc::open_file(const char* name, FileHandle& handle)
{
    if (m_failing != FileTrouble::none)
        return refuse(m_failing);
    if (const FileTrouble trouble = name_trouble(name); trouble != FileTrouble::none)
        return refuse(trouble);
    if (m_files.count(name) == 0)
        return refuse(FileTrouble::not_found);
    return open_handle(name, handle);
}

std::int32_t MemoryPc::write_file(FileHandle handle, const std::uint8_t* bytes, std::uint16_t count)
{
    const auto open = m_open.find(handle);
    if (open == m_open.end())
        return -1;
    std::vector<std::uint8_t>& file = m_files[open->second.name];
    const std::size_t end = open->second.position + count;
    if (file.size() < end)
        file.resize(end);
    std::copy(bytes, bytes + count, file.begin() + static_cast<std::ptrdiff_t>(open->second.position));
    open->second.position = end;
    return count;
}

bool MemoryPc::close_file(FileHandle handle)
{
    return m_open.erase(handle) == 1;
}

} // namespace selfdoc

#include "console/memory/memory_pc.h"

#include "console/terminal/host_files.h"

namespace selfdoc {

void MemoryPc::push_keys(const std::vector<Key>& keys)
{
    m_keys.insert(m_keys.end(), keys.begin(), keys.end());
}

void MemoryPc::set_cursor(std::uint8_t row, std::uint8_t column)
{
    m_screen.set_cursor(row, column);
}

CursorPosition MemoryPc::read_cursor() const
{
    return m_screen.cursor();
}

void MemoryPc::scroll_up(std::uint8_t count, Window window, std::uint8_t fill)
{
    m_screen.scroll_up(count, window, fill);
}

void MemoryPc::scroll_down(std::uint8_t count, Window window, std::uint8_t fill)
{
    m_screen.scroll_down(count, window, fill);
}

void MemoryPc::write_char_attr(std::uint8_t character, std::uint8_t attribute, std::uint16_t count)
{
    m_screen.write_char_attr(character, attribute, count);
}

void MemoryPc::teletype(std::uint8_t character)
{
    m_screen.teletype(character);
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
    ++m_key_reads;
    KeyRead result;
    result.ended = !take_key(result.key);
    return result;
}

void MemoryPc::display_string(const std::uint8_t* text)
{
    for (; *text != '$'; ++text)
        m_screen.teletype(*text);
}

bool MemoryPc::create_file(const char* name, FileHandle& handle)
{
    return HostFiles::create_file(name, handle);
}

bool MemoryPc::open_file(const char* name, FileHandle& handle)
{
    return HostFiles::open_file(name, handle);
}

std::int32_t MemoryPc::write_file(FileHandle handle, const std::uint8_t* bytes, std::uint16_t count)
{
    return HostFiles::write_file(handle, bytes, count);
}

void MemoryPc::close_file(FileHandle handle)
{
    HostFiles::close_file(handle);
}

} // namespace selfdoc

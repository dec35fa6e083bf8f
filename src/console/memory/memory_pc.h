// The in-memory PC: an 80 x 25 screen, a cursor, a queue of keys, and DOS
// file services whose files live in memory, so that running the viewer on
// it touches nothing outside it. Tests and previews run the viewer on it;
// the terminal backend presents one on a real terminal, with the host's
// files in place of these.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "console/video/screen_console.h"

namespace selfdoc {

class MemoryPc : public ScreenConsole {
public:
    MemoryPc() = default;
    virtual ~MemoryPc() = default;
    MemoryPc(const MemoryPc&) = delete;
    MemoryPc& operator=(const MemoryPc&) = delete;

    void push_key(Key key) { m_keys.push_back(key); }
    void push_keys(const std::vector<Key>& keys);
    [[nodiscard]] bool key_pending() const { return !m_keys.empty(); }

    // An empty queue ends the input: a key script that has run out.
    KeyRead read_key() override;
    // A file of the memory: created empty or emptied; the DOS device names
    // are files of their own too. An empty name is refused, as by DOS, and
    // so is a name ending in a slash or backslash, a folder's.
    bool create_file(const char* name, FileHandle& handle) override;
    // An existing file of the memory, written from its start.
    bool open_file(const char* name, FileHandle& handle) override;
    std::int32_t write_file(FileHandle handle, const std::uint8_t* bytes, std::uint16_t count) override;
    bool close_file(FileHandle handle) override;
    [[nodiscard]] FileTrouble file_trouble() const override { return m_trouble; }

    // From now on every name fails to open, for trouble (none: they open).
    void fail_prints(FileTrouble trouble) { m_failing = trouble; }

    // The files written so far, by name.
    [[nodiscard]] const std::map<std::string, std::vector<std::uint8_t>>& files() const { return m_files; }
    // Puts a file into the memory before the viewer runs.
    void put_file(const std::string& name, std::vector<std::uint8_t> bytes)
    {
        m_files[name] = std::move(bytes);
    }

protected:
    // Takes the next queued key, if any.
    bool take_key(Key& key);

private:
    struct OpenFile {
        std::string name;
        std::size_t position = 0;
    };

    bool open_handle(const std::string& name, FileHandle& handle);
    // Fails a file service for trouble.
    bool refuse(FileTrouble trouble);

    std::deque<Key> m_keys;
    std::map<std::string, std::vector<std::uint8_t>> m_files;
    std::map<FileHandle, OpenFile> m_open;
    FileHandle m_next_handle = 5; // the first handle DOS gives a program
    FileTrouble m_failing = FileTrouble::none;
    FileTrouble m_trouble = FileTrouble::none;
};

} // namespace selfdoc

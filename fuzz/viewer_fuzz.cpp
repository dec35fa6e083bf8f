// The whole viewer on the in-memory PC: any document the maker accepts and
// any stream of keys. The input is an options byte (bits 0-1 the encoding,
// bits 2-3 how the keys are read), the document's length in two bytes (low
// first), the document, then the keys. A checking PC watches every console
// call: the cursor stands at row 24, column 79 whenever a command key is
// awaited; window scrolls never touch rows 0 and 24, but for the blanking
// of row 24 at quit; a prompt never scrolls the screen; Esc always quits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "chain/command_chain.h"
#include "console/memory/memory_pc.h"
#include "fuzz_check.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/document_text.h"
#include "maker/pipeline/document_source.h"
#include "maker/pipeline/encoding.h"
#include "maker/preview/key_script.h"
#include "rules/pc_keyboard.h"
#include "state/viewer.h"

namespace selfdoc::fuzz {
namespace {

constexpr std::size_t max_keys = 2000;
// Keys given once the input's keys have run out: one Esc may end an open
// field, the next must quit.
constexpr int max_closing_keys = 2;
constexpr Key esc_key{0x01, 0x1B};
constexpr std::uint8_t esc_scan = 0x01;
constexpr std::uint8_t esc_character = 0x1B;
constexpr std::uint8_t enter_character = 0x0D;
constexpr Window quit_row{status_row, 0, status_row, screen_columns - 1};
constexpr FileHandle print_handle = 7;
// The longest name the print target field can hold, with its ending NUL.
constexpr std::size_t target_name_room = 66;

bool same_window(Window a, Window b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

bool inside_text_window(Window window)
{
    return window.top >= first_text_row && window.bottom <= last_text_row && window.top <= window.bottom &&
           window.left <= window.right && window.right < screen_columns;
}

// The in-memory PC with every call the viewer makes checked. What the
// viewer awaits is read from the calls alone: a field edit begins by asking
// where the cursor stands and ends with the Enter or Esc character; every
// other key read awaits a command.
class CheckingPc : public MemoryPc {
public:
    explicit CheckingPc(const std::uint8_t* segment) : m_segment(segment) {}

    [[nodiscard]] bool quit_seen() const { return m_quit_due; }

    void set_cursor(std::uint8_t row, std::uint8_t column) override
    {
        check(row < screen_rows && column < screen_columns, "the cursor set off the screen");
        MemoryPc::set_cursor(row, column);
    }

    [[nodiscard]] CursorPosition read_cursor() const override
    {
        m_in_field = true;
        return MemoryPc::read_cursor();
    }

    void scroll_up(std::uint8_t count, Window window, std::uint8_t fill) override
    {
        check(inside_text_window(window), "a window scroll up reaches row 0 or 24");
        MemoryPc::scroll_up(count, window, fill);
    }

    void scroll_down(std::uint8_t count, Window window, std::uint8_t fill) override
    {
        if (!inside_text_window(window)) {
            check(same_window(window, quit_row) && count == 0 && fill == quit_row_attr,
                  "a window scroll down reaches row 0 or 24");
            check(m_quit_due, "row 24 blanked when no Esc was read");
        }
        MemoryPc::scroll_down(count, window, fill);
    }

    void write_char_attr(std::uint8_t character, std::uint8_t attribute, std::uint16_t count) override
    {
        const CursorPosition at = MemoryPc::read_cursor();
        check(at.row * screen_columns + at.column + count <= screen_rows * screen_columns,
              "characters written past the end of the screen");
        MemoryPc::write_char_attr(character, attribute, count);
    }

    void teletype(std::uint8_t character) override
    {
        const CursorPosition at = MemoryPc::read_cursor();
        const bool moves_only = character == 0x07 || character == 0x08 || character == 0x0D;
        if (character == 0x0A)
            check(at.row + 1 < screen_rows, "a line feed on row 24 scrolls the screen");
        else if (!moves_only)
            check(at.row + 1 < screen_rows || at.column + 1 < screen_columns,
                  "teletype output at row 24, column 79 scrolls the screen");
        MemoryPc::teletype(character);
    }

    void display_string(const std::uint8_t* text) override
    {
        for (; *text != '$'; ++text)
            teletype(*text);
    }

    KeyRead read_key() override
    {
        check(!m_quit_due, "a key read after Esc was given for a command");
        if (!m_in_field) {
            const CursorPosition at = MemoryPc::read_cursor();
            check(at.row == status_row && at.column == screen_columns - 1,
                  "a command key awaited with the cursor away from row 24, column 79");
        }
        if (!key_pending()) {
            check(m_closing_keys < max_closing_keys, "the viewer did not quit on Esc");
            ++m_closing_keys;
            push_key(esc_key);
        }
        const KeyRead read = MemoryPc::read_key();
        note_key(read.key);
        return read;
    }

    bool create_file(const char* name, FileHandle& handle) override
    {
        check(strnlen(name, target_name_room) < target_name_room, "a print target name without its end");
        if ((name[0] & 1) != 0)
            return false; // the viewer then opens it
        return open_print(handle);
    }

    bool open_file(const char* name, FileHandle& handle) override
    {
        check(strnlen(name, target_name_room) < target_name_room, "a print target name without its end");
        return open_print(handle);
    }

    std::int32_t write_file(FileHandle handle, const std::uint8_t* bytes, std::uint16_t count) override
    {
        check(handle == print_handle && m_print_open, "a write to a handle that is not open");
        check(bytes >= m_segment && bytes + count <= m_segment + segment_size,
              "printing reads outside the segment");
        return count;
    }

    void close_file(FileHandle handle) override
    {
        check(handle == print_handle && m_print_open, "a close of a handle that is not open");
        m_print_open = false;
    }

private:
    void note_key(Key key)
    {
        if (m_in_field) {
            if (key.character == esc_character || key.character == enter_character)
                m_in_field = false;
            return;
        }
        m_quit_due = key.scan == esc_scan;
    }

    bool open_print(FileHandle& handle)
    {
        check(!m_print_open, "a print target opened twice");
        m_print_open = true;
        handle = print_handle;
        return true;
    }

    const std::uint8_t* m_segment;
    mutable bool m_in_field = false;
    bool m_quit_due = false;
    bool m_print_open = false;
    int m_closing_keys = 0;
};

Encoding encoding_of(std::uint8_t options)
{
    switch (options & 3U) {
    case 0:
        return Encoding::automatic;
    case 1:
        return Encoding::utf8;
    default:
        return Encoding::cp437;
    }
}

// The document the maker would pack from these bytes, or none when it
// refuses them.
std::unique_ptr<SegmentImage> make_image(std::span<const std::uint8_t> document, Encoding encoding)
{
    DocumentOptions options;
    options.encoding = encoding;
    const auto read = read_document(document, options, "fuzz");
    if (!read.ok())
        return nullptr;
    static constexpr std::uint8_t title[] = {'F', 'U', 'Z', 'Z'};
    auto image = std::make_unique<SegmentImage>();
    if (!build_segment(read.value().lines, title, *image).ok())
        return nullptr;
    return image;
}

// Every (scan code, character) pair: two bytes a key.
std::vector<Key> raw_pairs(std::span<const std::uint8_t> bytes)
{
    std::vector<Key> keys;
    for (std::size_t at = 0; at + 1 < bytes.size() && keys.size() < max_keys; at += 2)
        keys.push_back(Key{bytes[at], bytes[at + 1]});
    return keys;
}

// Typed text: each byte as the key that types it, or as a character
// without a scan code when no key does.
std::vector<Key> typed_text(std::span<const std::uint8_t> bytes)
{
    std::vector<Key> keys;
    for (std::size_t at = 0; at < bytes.size() && keys.size() < max_keys; ++at) {
        const KeyPress press = press_for_byte(bytes[at]);
        keys.push_back(press.valid ? bios_key(press) : Key{0, bytes[at]});
    }
    return keys;
}

// A preview key script, as mkselfdoc preview --keys reads it.
std::vector<Key> scripted(std::span<const std::uint8_t> bytes)
{
    auto script = parse_key_script(std::string(bytes.begin(), bytes.end()));
    if (!script.ok())
        return {};
    std::vector<Key>& keys = script.value();
    if (keys.size() > max_keys)
        keys.resize(max_keys);
    return keys;
}

std::vector<Key> keys_of(std::uint8_t options, std::span<const std::uint8_t> bytes)
{
    switch ((options >> 2U) & 3U) {
    case 1:
        return typed_text(bytes);
    case 2:
        return scripted(bytes);
    default:
        return raw_pairs(bytes);
    }
}

void check_quit_screen(const CheckingPc& pc)
{
    check(pc.quit_seen(), "the viewer left its chain without quitting");
    for (int column = 0; column < screen_columns; ++column)
        check(pc.screen().cell(status_row, column) == Cell{' ', quit_row_attr},
              "row 24 not blank after quit");
    const CursorPosition cursor = pc.screen().cursor();
    check(cursor.row == status_row - 1 && cursor.column == 0,
          "the cursor not at row 23, column 0 after quit");
}

} // namespace
} // namespace selfdoc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selfdoc;
    using namespace selfdoc::fuzz;
    if (size < 3)
        return 0;
    const std::uint8_t options = data[0];
    const std::size_t length = std::min<std::size_t>(data[1] | (data[2] << 8U), size - 3);
    const std::span<const std::uint8_t> document(data + 3, length);
    const std::span<const std::uint8_t> key_bytes(data + 3 + length, size - 3 - length);
    const std::unique_ptr<SegmentImage> image = make_image(document, encoding_of(options));
    if (!image)
        return 0;
    Segment segment(image->data());
    CheckingPc pc(image->data());
    Viewer viewer(segment, pc);
    pc.push_keys(keys_of(options, key_bytes));
    run_viewer(viewer);
    check_quit_screen(pc);
    return 0;
}

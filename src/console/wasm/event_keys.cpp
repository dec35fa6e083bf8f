#include "console/wasm/event_keys.h"

#include "chain/command_table.h"
#include "field/field_editor.h"
#include "rules/code_page_437.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

namespace {

// A code that names a key of the keyboard table: a key that types no
// character of its own, or a typewriter key by its unshifted character.
struct EventCode {
    const char* code;
    bool is_function;
    PcKey function;
    char base;
};

constexpr EventCode function(const char* code, PcKey key)
{
    return EventCode{code, true, key, 0};
}

constexpr EventCode typewriter(const char* code, char base)
{
    return EventCode{code, false, PcKey::escape, base};
}

// The codes besides the families KeyA-KeyZ, Digit0-Digit9, F1-F12 and
// Numpad0-Numpad9, which follow their names.
constexpr EventCode event_codes[] = {
    function("Escape", PcKey::escape),
    function("Enter", PcKey::enter),
    function("Tab", PcKey::tab),
    function("Backspace", PcKey::backspace),
    function("Space", PcKey::space),
    function("ArrowUp", PcKey::up),
    function("ArrowDown", PcKey::down),
    function("ArrowLeft", PcKey::left),
    function("ArrowRight", PcKey::right),
    function("Home", PcKey::home),
    function("End", PcKey::end),
    function("PageUp", PcKey::page_up),
    function("PageDown", PcKey::page_down),
    function("Insert", PcKey::insert),
    function("Delete", PcKey::del),
    function("NumpadDivide", PcKey::keypad_slash),
    function("NumpadMultiply", PcKey::keypad_star),
    function("NumpadSubtract", PcKey::keypad_minus),
    function("NumpadAdd", PcKey::keypad_plus),
    function("NumpadEnter", PcKey::keypad_enter),
    typewriter("Minus", '-'),
    typewriter("Equal", '='),
    typewriter("BracketLeft", '['),
    typewriter("BracketRight", ']'),
    typewriter("Semicolon", ';'),
    typewriter("Quote", '\''),
    typewriter("Backquote", '`'),
    typewriter("Backslash", '\\'),
    typewriter("Comma", ','),
    typewriter("Period", '.'),
    typewriter("Slash", '/'),
};

bool same_text(const char* a, const char* b)
{
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// The rest of code behind prefix, or nullptr when code does not start so.
const char* behind(const char* code, const char* prefix)
{
    for (; *prefix != '\0'; ++prefix, ++code) {
        if (*code != *prefix)
            return nullptr;
    }
    return code;
}

// Where a family's member stands in it: its name ends in one character
// from first to last; -1 for anything else.
int member(const char* rest, char first, char last)
{
    if (rest == nullptr || rest[0] < first || rest[0] > last)
        return -1;
    if (rest[1] == '\0')
        return rest[0] - first;
    return -1;
}

// F1 to F12 by number; -1 for anything else.
int function_number(const char* rest)
{
    if (rest == nullptr || rest[0] < '1' || rest[0] > '9')
        return -1;
    if (rest[1] == '\0')
        return rest[0] - '0';
    if (rest[0] == '1' && rest[1] >= '0' && rest[1] <= '2' && rest[2] == '\0')
        return 10 + rest[1] - '0';
    return -1;
}

KeyPress typewriter_press(char base, Modifiers modifiers)
{
    KeyPress press = press_for_character(base);
    press.modifiers = modifiers;
    return press;
}

// The press at the place code names; not valid for a code the PC keyboard
// has no key for.
KeyPress press_at(const char* code, char32_t typed, Modifiers modifiers)
{
    if (const int letter = member(behind(code, "Key"), 'A', 'Z'); letter >= 0)
        return typewriter_press(static_cast<char>('a' + letter), modifiers);
    if (const int digit = member(behind(code, "Digit"), '0', '9'); digit >= 0)
        return typewriter_press(static_cast<char>('0' + digit), modifiers);
    if (const int number = function_number(behind(code, "F")); number >= 1)
        return press_of(function_key(number - 1), modifiers);
    if (const int digit = member(behind(code, "Numpad"), '0', '9'); digit >= 0) {
        const bool num_lock = typed == static_cast<char32_t>('0' + digit);
        return press_of(num_lock ? keypad_digit(digit) : keypad_move(digit), modifiers);
    }
    if (same_text(code, "NumpadDecimal"))
        return press_of(typed == U'.' || typed == U',' ? PcKey::keypad_point : PcKey::del, modifiers);
    for (const EventCode& entry : event_codes) {
        if (!same_text(code, entry.code))
            continue;
        return entry.is_function ? press_of(entry.function, modifiers)
                                 : typewriter_press(entry.base, modifiers);
    }
    return {};
}

// Whether the key at a place types what the layout says it types: a
// character key without Ctrl or Alt.
bool types_layout_character(const KeyPress& press, Modifiers modifiers)
{
    if (modifiers.ctrl || modifiers.alt)
        return false;
    return !press.is_function || press.function == PcKey::space;
}

} // namespace

Key key_for_event(const char* code, char32_t typed, EventModifiers event)
{
    const bool third_level = event.alt_graph;
    const Modifiers modifiers{
        .shift = event.shift, .alt = event.alt && !third_level, .ctrl = event.ctrl && !third_level};
    KeyPress press = press_at(code, typed, modifiers);
    if (!press.valid) {
        // A key the table has no place for: the US key of what it types.
        if (typed > 0x7F || modifiers.ctrl || modifiers.alt)
            return {};
        press = press_for_character(static_cast<char>(typed));
        if (!press.valid)
            return {};
    }
    Key key = bios_key(press);
    uint8_t byte = 0;
    if (key.scan != scan::none && typed != 0 && types_layout_character(press, modifiers) &&
        typed_byte(typed, byte))
        key.character = byte;
    return key;
}

bool viewer_uses_key(Key key, bool field_open)
{
    if (key.scan == scan::none)
        return false;
    if (command_for_scan(key.scan) != nullptr)
        return true;
    return field_uses_key(key) && (field_open || key.character >= byte_space);
}

} // namespace selfdoc

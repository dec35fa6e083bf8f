#include "console/wasm/event_keys.h"

#include <gtest/gtest.h>

#include "rules/pc_keyboard.h"

namespace selfdoc {
namespace {

constexpr EventModifiers none{};
constexpr EventModifiers shift{.shift = true};
constexpr EventModifiers ctrl{.ctrl = true};
constexpr EventModifiers alt{.alt = true};

// The event's modifiers for the keyboard table's, without AltGr.
EventModifiers held_in_event(Modifiers modifiers)
{
    return EventModifiers{.shift = modifiers.shift, .ctrl = modifiers.ctrl, .alt = modifiers.alt};
}

// A browser's key events, KeyboardEvent.code and .key, as BIOS pairs: the
// place from the code, the modifiers as the keyboard table has them, the
// character from what the layout types.
TEST(EventKeys, EventsAsBiosKeys)
{
    struct Case {
        const char* code;
        char32_t typed;
        EventModifiers modifiers;
        Key key;
    };
    const Case cases[] = {
        {"KeyT", U't', none, {0x14, 't'}},
        {"KeyT", U'T', shift, {0x14, 'T'}},
        {"KeyT", U't', ctrl, {0x14, 0x14}},
        {"KeyT", U't', alt, {0x14, 0x00}},
        {"KeyC", U'c', ctrl, {0x2E, 0x03}},
        {"Digit1", U'!', shift, {0x02, '!'}},
        {"Digit0", U'0', none, {0x0B, '0'}},
        {"Slash", U'/', none, {0x35, '/'}},
        {"Space", U' ', none, {0x39, ' '}},
        {"Enter", 0, none, {0x1C, 0x0D}},
        {"NumpadEnter", 0, none, {0x1C, 0x0D}},
        {"Escape", 0, none, {0x01, 0x1B}},
        {"Backspace", 0, none, {0x0E, 0x08}},
        {"Tab", 0, none, {0x0F, 0x09}},
        {"F1", 0, none, {0x3B, 0}},
        {"F10", 0, none, {0x44, 0}},
        {"F11", 0, none, {0x85, 0}},
        {"F12", 0, none, {0x86, 0}},
        {"F1", 0, shift, {0x54, 0}},
        {"F10", 0, alt, {0x71, 0}},
        {"ArrowUp", 0, none, {0x48, 0}},
        {"ArrowLeft", 0, ctrl, {0x73, 0}},
        {"Home", 0, none, {0x47, 0}},
        {"End", 0, none, {0x4F, 0}},
        {"PageUp", 0, none, {0x49, 0}},
        {"PageDown", 0, ctrl, {0x76, 0}},
        {"Insert", 0, none, {0x52, 0}},
        {"Delete", 0, none, {0x53, 0}},
        // The keypad: its digits with NumLock on, its movement keys with it off.
        {"Numpad3", U'3', none, {0x51, '3'}},
        {"Numpad3", 0, none, {0x51, 0}},
        {"Numpad7", 0, none, {0x47, 0}},
        {"Numpad5", 0, none, {0x4C, 0}},
        {"NumpadDecimal", U'.', none, {0x53, '.'}},
        {"NumpadDecimal", U',', none, {0x53, '.'}},
        {"NumpadDecimal", 0, none, {0x53, 0}},
        {"NumpadMultiply", U'*', none, {0x37, '*'}},
        // Other layouts: the place's scan code, the layout's character.
        {"KeyZ", U'y', none, {0x2C, 'y'}},
        {"KeyY", U'Z', shift, {0x15, 'Z'}},
        {"KeyQ", U'@', {.ctrl = true, .alt = true, .alt_graph = true}, {0x10, '@'}},
        {"Semicolon", U'\u00F6', none, {0x27, 0x94}},
        {"IntlBackslash", U'<', none, {0x33, '<'}},
        {"", U'a', none, {0x1E, 'a'}},
        // Keys the PC keyboard lacks.
        {"Unidentified", U'\u00E9', none, {}},
        {"IntlBackslash", U'<', ctrl, {}},
        {"ShiftLeft", 0, shift, {}},
        {"F13", 0, none, {}},
        {"F0", 0, none, {}},
        // A code the page does not know: the US key of what it types.
        {"KeyAB", U'a', none, {0x1E, 'a'}},
        {"Key", U'K', shift, {0x25, 'K'}},
    };
    for (const Case& c : cases) {
        const Key key = key_for_event(c.code, c.typed, c.modifiers);
        if (c.key.scan == 0)
            EXPECT_EQ(key.scan, 0) << c.code;
        else
            EXPECT_EQ(key, c.key) << c.code << " " << static_cast<unsigned>(c.typed);
    }
}

// Every code the page knows gives the key the keyboard table gives for its
// place, with every modifier, whatever its character.
TEST(EventKeys, TheKeyboardTableDecides)
{
    struct Place {
        const char* code;
        PcKey key;
    };
    const Place places[] = {
        {"Escape", PcKey::escape},        {"F5", PcKey::f5},          {"F12", PcKey::f12},
        {"ArrowDown", PcKey::down},       {"PageUp", PcKey::page_up}, {"Delete", PcKey::del},
        {"NumpadAdd", PcKey::keypad_plus}};
    const Modifiers held[] = {{}, {.shift = true}, {.alt = true}, {.ctrl = true}};
    for (const Place& place : places) {
        for (const Modifiers modifiers : held) {
            const Key key = key_for_event(place.code, 0, held_in_event(modifiers));
            EXPECT_EQ(key, bios_key(press_of(place.key, modifiers))) << place.code;
        }
    }
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string code = std::string("Key") + static_cast<char>(letter - 'a' + 'A');
        for (const Modifiers modifiers : held) {
            KeyPress press = press_for_character(letter);
            press.modifiers = modifiers;
            const char32_t typed = modifiers.shift ? letter - 'a' + 'A' : letter;
            EXPECT_EQ(key_for_event(code.c_str(), typed, held_in_event(modifiers)), bios_key(press)) << code;
        }
    }
}

// With no prompt open the commands and the characters a field types are
// kept (Ctrl+H, Enter, Backspace, Insert and Delete go to the browser); in
// a prompt every key the field takes is kept too.
TEST(EventKeys, TheBrowserKeepsWhatTheViewerNeverUses)
{
    struct Case {
        Key key;
        bool used;
        bool used_in_prompt;
    };
    const Case cases[] = {
        {{0x3B, 0}, true, true},      // F1
        {{0x44, 0}, true, true},      // F10
        {{0x85, 0}, false, false},    // F11
        {{0x86, 0}, false, false},    // F12
        {{0x54, 0}, false, false},    // Shift+F1
        {{0x50, 0}, true, true},      // Down
        {{0x52, 0}, false, true},     // Insert
        {{0x53, 0}, false, true},     // Delete
        {{0x01, 0x1B}, true, true},   // Esc
        {{0x1C, 0x0D}, false, true},  // Enter
        {{0x0E, 0x08}, false, true},  // Backspace
        {{0x23, 0x08}, false, true},  // Ctrl+H
        {{0x0F, 0x09}, false, false}, // Tab
        {{0x2D, 'x'}, true, true},    // x types into a field
        {{0x39, ' '}, true, true},    // Space
        {{0x21, 0x06}, true, true},   // Ctrl+F finds
        {{0x14, 0x00}, true, true},   // Alt+T prints
        {{0x19, 0x10}, false, false}, // Ctrl+P
        {{0x13, 0x12}, false, false}, // Ctrl+R
        {{0x9B, 0}, false, false},    // Alt+Left
        {{0x77, 0}, false, false},    // Ctrl+Home
        {{0x27, 0x94}, false, false}, // a character the field does not type
        {{0, 'a'}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viewer_uses_key(c.key, false), c.used) << static_cast<int>(c.key.scan);
        EXPECT_EQ(viewer_uses_key(c.key, true), c.used_in_prompt) << static_cast<int>(c.key.scan);
    }
}

} // namespace
} // namespace selfdoc

#include "maker/preview/key_script.h"

#include <cstdio>
#include <map>

#include "rules/pc_keyboard.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

const std::map<std::string, PcKey>& named_keys()
{
    static const std::map<std::string, PcKey> names = [] {
        std::map<std::string, PcKey> table{
            {"Up", PcKey::up},
            {"Down", PcKey::down},
            {"Left", PcKey::left},
            {"Right", PcKey::right},
            {"Home", PcKey::home},
            {"End", PcKey::end},
            {"NPage", PcKey::page_down},
            {"PageDown", PcKey::page_down},
            {"PgDn", PcKey::page_down},
            {"PPage", PcKey::page_up},
            {"PageUp", PcKey::page_up},
            {"PgUp", PcKey::page_up},
            {"IC", PcKey::insert},
            {"Insert", PcKey::insert},
            {"DC", PcKey::del},
            {"Delete", PcKey::del},
            {"BSpace", PcKey::backspace},
            {"Enter", PcKey::enter},
            {"Escape", PcKey::escape},
            {"Esc", PcKey::escape},
            {"Tab", PcKey::tab},
            {"Space", PcKey::space},
            {"KP/", PcKey::keypad_slash},
            {"KP*", PcKey::keypad_star},
            {"KP-", PcKey::keypad_minus},
            {"KP+", PcKey::keypad_plus},
            {"KPEnter", PcKey::keypad_enter},
            {"KP.", PcKey::keypad_point},
        };
        for (int i = 0; i < 12; ++i)
            table["F" + std::to_string(i + 1)] = function_key(i);
        for (int digit = 0; digit < 10; ++digit)
            table["KP" + std::to_string(digit)] = keypad_digit(digit);
        return table;
    }();
    return names;
}

// The character at the front of text, decoded; its bytes' number is at
// least 1, however the bytes end.
Utf8Decoded first_character(std::string_view text)
{
    Utf8Decoded decoded = decode_utf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (decoded.status != Utf8Status::ok)
        decoded.length = 1;
    return decoded;
}

std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Why no key types the character at the front of text: it is named as it
// shows, where it shows at all, and by its code point.
Error no_key_types(std::string_view text)
{
    const Utf8Decoded decoded = first_character(text);
    std::string named;
    if (decoded.status != Utf8Status::ok) {
        named = "the byte 0x" + hex(static_cast<std::uint8_t>(text[0]), 2) + ", which is not UTF-8";
    } else {
        const auto code = static_cast<unsigned>(decoded.code_point);
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
        named = (control ? "" : "'" + std::string(text.substr(0, decoded.length)) + "' (") + "U+" +
                hex(code, 4) + (control ? "" : ")");
    }
    return Error::because("no PC key types " + named + "; the prompts take only the characters 0x1C to 0x7F");
}

Result<Key> key_for_name(std::string name)
{
    Modifiers modifiers;
    const std::string original = name;
    while (name.size() > 2 && name[1] == '-' && (name[0] == 'C' || name[0] == 'M' || name[0] == 'S')) {
        (name[0] == 'C' ? modifiers.ctrl : name[0] == 'M' ? modifiers.alt : modifiers.shift) = true;
        name.erase(0, 2);
    }
    KeyPress press;
    if (const auto found = named_keys().find(name); found != named_keys().end()) {
        press = press_of(found->second, modifiers);
    } else if (name.size() == 1) {
        press = press_for_character(name[0]);
        press.modifiers.ctrl = press.modifiers.ctrl || modifiers.ctrl;
        press.modifiers.alt = press.modifiers.alt || modifiers.alt;
        press.modifiers.shift = press.modifiers.shift || modifiers.shift;
    }
    if (!press.valid && !name.empty() && static_cast<std::uint8_t>(name[0]) >= 0x80 &&
        first_character(name).length == name.size())
        return no_key_types(name);
    if (!press.valid)
        return Error::because("unknown key " + original);
    const Key key = bios_key(press);
    if (key.scan == scan::none)
        return Error::because("the keyboard gives nothing for " + original);
    return key;
}

} // namespace

Result<std::vector<Key>> parse_key_script(const std::string& script)
{
    std::vector<Key> keys;
    std::size_t i = 0;
    while (i < script.size()) {
        if (script[i] == ' ' || script[i] == '\t' || script[i] == '\n') {
            ++i;
            continue;
        }
        if (script[i] == '\'') {
            const std::size_t close = script.find('\'', i + 1);
            if (close == std::string::npos)
                return Error::because("a quoted text is not closed: " + script.substr(i));
            for (std::size_t k = i + 1; k < close; ++k) {
                const Key key = bios_key(press_for_character(script[k]));
                if (key.scan == scan::none)
                    return no_key_types(std::string_view(script).substr(k, close - k));
                keys.push_back(key);
            }
            i = close + 1;
            continue;
        }
        std::size_t end = i;
        while (end < script.size() && script[end] != ' ' && script[end] != '\t' && script[end] != '\n')
            ++end;
        const auto key = key_for_name(script.substr(i, end - i));
        if (!key.ok())
            return key.failure();
        keys.push_back(key.value());
        i = end;
    }
    return keys;
}

} // namespace selfdoc

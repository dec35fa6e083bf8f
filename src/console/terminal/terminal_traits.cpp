#include "console/terminal/terminal_traits.h"

namespace selfdoc {

namespace {

bool is_set(const char* value)
{
    return value != nullptr && *value != '\0';
}

char lower(char letter)
{
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// The character set part of a locale name: what stands between the dot and
// the modifier, compared without case and hyphens.
bool names_utf8(const char* locale)
{
    while (*locale != '\0' && *locale != '.')
        ++locale;
    if (*locale == '\0')
        return false;
    const char* wanted = "utf8";
    for (++locale; *locale != '\0' && *locale != '@'; ++locale) {
        if (*locale == '-')
            continue;
        if (*wanted == '\0' || lower(*locale) != *wanted)
            return false;
        ++wanted;
    }
    return *wanted == '\0';
}

} // namespace

bool locale_is_utf8(const TerminalEnvironment& environment)
{
    const char* const values[] = {environment.lc_all, environment.lc_ctype, environment.lang};
    for (const char* value : values) {
        if (is_set(value))
            return names_utf8(value);
    }
    return false;
}

TerminalTraits traits_for(const TerminalEnvironment& environment)
{
    TerminalTraits traits;
    const bool in_screen = is_set(environment.sty);
    traits.colours = in_screen ? ColourMode::sixteen : colour_mode_for(environment.colorterm);
    traits.erases_in_colour = !in_screen;
    traits.glyphs = locale_is_utf8(environment) ? GlyphSet::unicode : GlyphSet::ascii;
    return traits;
}

} // namespace selfdoc

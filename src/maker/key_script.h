// Key scripts for previews: keys named as tmux's send-keys names them, and
// text in single quotes typed as it stands.
#pragma once

#include <string>
#include <vector>

#include "state/console.h"

namespace selfdoc {

struct KeyScript {
    bool ok = false;
    std::string problem; // the token that could not be read, and why
    std::vector<Key> keys;
};

// Tokens separated by blanks: Up, Down, Left, Right, Home, End, NPage (also
// PageDown, PgDn), PPage (PageUp, PgUp), IC, DC, BSpace, Enter, Escape, Tab,
// Space, F1-F12, KP0-KP9, single characters; prefixes S-, C- and M- add
// Shift, Ctrl and Alt; 'text' types text.
KeyScript parse_key_script(const std::string& script);

} // namespace selfdoc

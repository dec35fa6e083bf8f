// Key scripts for previews: keys named as tmux's send-keys names them, and
// text in single quotes typed as it stands.
#pragma once

#include <string>
#include <vector>

#include "maker/base/result.h"
#include "state/console.h"

namespace selfdoc {

// Tokens separated by blanks: Up, Down, Left, Right, Home, End, NPage (also
// PageDown, PgDn), PPage (PageUp, PgUp), IC, DC, BSpace, Enter, Escape, Tab,
// Space, F1-F12, KP0-KP9, single characters; prefixes S-, C- and M- add
// Shift, Ctrl and Alt; 'text' types text. The error names the token that
// could not be read, and why.
Result<std::vector<Key>> parse_key_script(const std::string& script);

} // namespace selfdoc

// How each tilde of a text reads as selfdoc markup, and which of the codes
// look like ordinary text that happens to hold a tilde: a version such as
// 2.3~beta1 or 10.0.0~dfsg-11, a revision HEAD~24, an issue~#12, ~15%,
// /~user/. The plain-text reading and its choice by auto rest on this.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "maker/pipeline/text_lines.h"

namespace selfdoc {

enum class TildeReading {
    shows,           // no markup: the tilde shows (a lone tilde, ~ before a blank)
    vanishes,        // ~ before a lone hex digit: the tilde is dropped
    markup,          // a colour code, ~~ or a jump mark, as an author writes them
    looks_like_text, // a colour code or jump mark standing inside a word
};

struct TildeUse {
    std::size_t line = 0;   // from 1
    std::size_t column = 0; // from 1
    TildeReading reading = TildeReading::shows;
    std::u32string written; // the tilde and what it takes, as written
};

// Every tilde of the lines that starts a token of the draw reading, in
// order. A run of three or more tildes is an underline, which shows.
std::vector<TildeUse> read_tildes(const TextLines& text);

// "'~be' at 3:5": a tilde use for messages.
std::string tilde_use_text(const TildeUse& use);

} // namespace selfdoc

// What terminal programs print, made document markup: a manual page kept
// with its formatting (overstrike, or ANSI colour sequences), the output of
// a program run with colour. Pure: bytes in, lines of markup and findings
// out, the characters in the encoding they came in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "maker/pipeline/findings.h"
#include "maker/pipeline/text_lines.h"

namespace selfdoc {

// The colours of terminal text on the PC screen.
struct TerminalTheme {
    std::uint8_t paper = 0x07;          // plain text, and where a reset goes back to
    std::uint8_t bold = 0x0F;           // X BS X, or ESC [ 1 m
    std::uint8_t underline = 0x0A;      // _ BS X, or ESC [ 4 m
    std::uint8_t bold_underline = 0x0B; // both
    std::uint8_t heading = 0x0E;        // a bold line at the left margin
};

inline constexpr TerminalTheme terminal_theme{};

// Overstruck characters (X BS X bold, _ BS X underlined) and select-graphic-
// rendition sequences become colour codes; tabs are expanded to stops of
// eight; a carriage return within a line goes back to its start; every
// other escape sequence is dropped with a finding at its line and column.
// A line wholly in bold that starts at the left margin (a manual page's
// section heading) gets jump mark 1, one indented by three (a subsection)
// mark 2. Every line with text opens with its colour code.
std::vector<std::string> terminal_to_markup(std::span<const std::uint8_t> input, Findings& findings);

// The stage of --from terminal: text's lines read as terminal output and
// made markup.
void read_terminal_text(TextLines& text, Findings& findings);

// Where text first shows that it is terminal output, an overstruck
// character or a select-graphic-rendition sequence, and which.
struct TerminalSign {
    std::size_t line = 0;   // from 1
    std::size_t column = 0; // from 1
    std::string what;       // "overstruck characters (N BS N)"
};
std::optional<TerminalSign> terminal_sign(const TextLines& text);

} // namespace selfdoc

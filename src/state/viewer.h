// The viewer's whole run-time state: the segment with the document block,
// the console it draws on, and the data of the viewer's own (the current
// colour attribute, the status row template, the prompt fields and the
// search length). Nothing is allocated; a DOS build keeps exactly one of
// these for the whole run.
#pragma once

#include <array>
#include <cstdint>

#include "state/console.h"
#include "state/document_block.h"
#include "state/segment.h"
#include "state/input_field.h"

namespace selfdoc {

inline constexpr std::uint8_t initial_text_attr = 0x07;
inline constexpr std::uint8_t frame_attr = 0x0F;    // title and status rows
inline constexpr std::uint8_t field_attr = 0x70;    // prompt fields
inline constexpr std::uint8_t quit_row_attr = 0x07; // the status row blanked at quit

inline constexpr std::uint8_t byte_cr = 0x0D;
inline constexpr std::uint8_t byte_lf = 0x0A;
inline constexpr std::uint8_t byte_tilde = 0x7E;
inline constexpr std::uint8_t byte_number_sign = 0x23;

// The text window, rows 1 to 23.
inline constexpr std::uint8_t first_text_row = 1;
inline constexpr std::uint8_t last_text_row = 23;
inline constexpr std::uint8_t text_rows = 23;
inline constexpr std::uint8_t title_row = 0;
inline constexpr std::uint8_t status_row = 24;
inline constexpr Window text_window{first_text_row, 0, last_text_row, screen_columns - 1};

using StatusLine = std::array<std::uint8_t, screen_columns>;

// The status row as the image stores it.
StatusLine initial_status_line();

struct Viewer {
    Viewer(Segment& segment_, Console& console_) : segment(segment_), block(segment_), console(console_) {}

    Segment& segment;
    DocumentBlock block;
    Console& console;
    std::uint8_t text_attr = initial_text_attr;
    StatusLine status_line = initial_status_line();

    // The prompts' records; each keeps its text for the whole run.
    TargetField target_field{};
    SearchField search_field{};
    LineField line_field{};
    // Shared by every field: 0 overwrite, 1 insert.
    std::uint8_t insert_mode = 0;
    // Characters of the search string, set when a find prompt is completed.
    std::uint16_t search_length = 0;
};

} // namespace selfdoc

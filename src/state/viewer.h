// The viewer's whole run-time state: the segment with the document block,
// the console it draws on, and the data of the viewer's own (the current
// colour attribute, the status row template, the prompt fields, the search
// length, a print's trouble, and which key the chain waits for). Nothing
// is allocated; a DOS build keeps exactly one of these for the whole run.
#pragma once

#include <stdint.h>

#include "rules/screen_geometry.h"
#include "state/console.h"
#include "state/document_block.h"
#include "state/input_field.h"
#include "state/resume_point.h"
#include "state/segment.h"
#include "state/status_line.h"

namespace selfdoc {

// Attributes: light grey on black, the attribute text starts in; bright
// white on black for the title and status rows; black on light grey for
// the prompt fields; and the blank status row quitting leaves.
inline constexpr uint8_t initial_text_attr = 0x07;
inline constexpr uint8_t frame_attr = 0x0F;
inline constexpr uint8_t field_attr = 0x70;
inline constexpr uint8_t quit_row_attr = 0x07;

// Row 0 is the title row, rows 1 to 23 the text window, row 24 the status
// row, which the find and go-to-line prompts also use.
inline constexpr uint8_t title_row = 0;
inline constexpr uint8_t first_text_row = 1;
inline constexpr uint8_t last_text_row = 23;
inline constexpr uint8_t text_rows = last_text_row - first_text_row + 1;
inline constexpr uint8_t status_row = 24;
inline constexpr Window text_window{first_text_row, 0, last_text_row, screen_columns - 1};

template <typename Words> struct BasicViewer;

// What a prompt does once its field's edit has ended, with the key that
// ended it (field_enter or field_esc); where the chain goes on.
template <typename Words> using PromptFinish = ResumeAt (*)(BasicViewer<Words>& viewer, uint8_t ended_by);

// What the chain waits for: nothing before the start and after quitting.
enum class Waiting : uint8_t { nothing, command, field_key };

// The go-to-line field of a layout: in the large layout its capacity is set
// at the start to the digits the last line needs, four at the least.
template <typename Words> using LineFieldOf = InputField<Words::line_places, 1>;

template <typename Words> struct BasicViewer {
    using Address = typename Words::Address;
    using Word = typename Words::Word;
    using Line = typename Words::Line;

    BasicViewer(BasicSegment<Words>& segment_, Console& console_)
        : segment(segment_), block(segment_), console(console_)
    {
    }

    BasicSegment<Words>& segment;
    BasicDocumentBlock<Words> block;
    Console& console;
    uint8_t text_attr = initial_text_attr;
    StatusLine status_line = status_line_template;

    // The prompts' records; each keeps its text for the whole run.
    TargetField target_field{};
    SearchField search_field{};
    LineFieldOf<Words> line_field{};
    // Shared by every field: 0 overwrite, 1 insert.
    uint8_t insert_mode = 0;
    // Characters of the search string, set when a find prompt is completed.
    uint16_t search_length = 0;
    // Why the last print could not be made: the status row says so in
    // place of the key list until the next key. none otherwise.
    FileTrouble print_trouble = FileTrouble::none;

    Waiting waiting = Waiting::nothing;
    FieldEdit edit{};
    PromptFinish<Words> finish = nullptr;
};

using Viewer = BasicViewer<ClassicWords>;
using LargeViewer = BasicViewer<LargeWords>;

} // namespace selfdoc

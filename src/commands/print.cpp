#include "commands/print.h"

#include "commands/prompt_text.h"
#include "field/field_editor.h"
#include "screen/frame_rows.h"

namespace selfdoc {

namespace {

// The prompt starts with blanks over row 2, which the clear has just
// blanked: they show nothing, and the hint goes to row 3.
constexpr size_t prompt_lead_blanks = 53;
constexpr char prompt_hint[] = "  If you want to print the file enter LPT1 or LPT2";
constexpr char prompt_entry[] = "  ENTER: ";

constexpr FixedArray<uint8_t, print_prompt_size> make_print_prompt()
{
    FixedArray<uint8_t, print_prompt_size> prompt{};
    size_t at = 0;
    auto put = [&prompt, &at](const char* text) {
        for (; *text != '\0'; ++text)
            prompt[at++] = static_cast<uint8_t>(*text);
    };
    while (at < prompt_lead_blanks)
        prompt[at++] = ' ';
    put("\r\n");
    put(prompt_hint);
    put("\r\n\n");
    put(prompt_entry);
    prompt[at] = '$';
    return prompt;
}

// Create, or else open for reading and writing.
bool open_target(Console& console, const char* name, FileHandle& handle)
{
    return console.create_file(name, handle) || console.open_file(name, handle);
}

} // namespace

const FixedArray<uint8_t, print_prompt_size> print_prompt = make_print_prompt();

PrintedBytes printed_bytes(const Viewer& viewer)
{
    const Address text = viewer.segment.layout().text();
    const size_t room = segment_size - text;
    const uint16_t length = viewer.block.document_length();
    return PrintedBytes{viewer.segment.data() + text, length < room ? length : static_cast<uint16_t>(room)};
}

namespace {

ResumeAt finish_print(Viewer& viewer, uint8_t ended_by)
{
    if (ended_by != field_enter)
        return ResumeAt::redraw_all;
    // The second spare place is never written: the name always ends there.
    const char* name = reinterpret_cast<const char*>(viewer.target_field.places.data());
    FileHandle handle{};
    if (!open_target(viewer.console, name, handle))
        return ResumeAt::redraw_all;
    const PrintedBytes printed = printed_bytes(viewer);
    viewer.console.write_file(handle, printed.first, printed.count);
    viewer.console.close_file(handle);
    return ResumeAt::redraw_all;
}

} // namespace

ResumeAt print_document(Viewer& viewer)
{
    clear_page_and_title(viewer);
    viewer.console.set_cursor(print_prompt_row, 0);
    viewer.console.display_string(print_prompt.data());
    return prompt_field(viewer, viewer.target_field, finish_print);
}

} // namespace selfdoc

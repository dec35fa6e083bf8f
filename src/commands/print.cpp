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

// Writes the document: in one write, as the classic layout has it; the
// large one's in pieces one write takes, up to one that is not taken whole.
// Whether every byte was taken.
template <typename Words>
bool write_document(Console& console, FileHandle handle, const PrintedBytesOf<Words>& printed)
{
    if constexpr (Words::word_size == 2) {
        return console.write_file(handle, printed.first, printed.count) == printed.count;
    } else {
        for (size_t done = 0; done < printed.count;) {
            const size_t left = printed.count - done;
            const auto piece = static_cast<uint16_t>(left < print_piece ? left : print_piece);
            if (console.write_file(handle, printed.first + done, piece) != piece)
                return false;
            done += piece;
        }
        return true;
    }
}

// Create, or else open for reading and writing.
bool open_target(Console& console, const char* name, FileHandle& handle)
{
    return console.create_file(name, handle) || console.open_file(name, handle);
}

} // namespace

const FixedArray<uint8_t, print_prompt_size> print_prompt = make_print_prompt();

template <typename Words> PrintedBytesOf<Words> printed_bytes(const BasicViewer<Words>& viewer)
{
    using Word = typename Words::Word;
    const auto text = viewer.segment.layout().template text<Words>();
    const size_t room = viewer.segment.size() - text;
    const Word length = viewer.block.document_length();
    return PrintedBytesOf<Words>{viewer.segment.data() + text,
                                 length < room ? length : static_cast<Word>(room)};
}

namespace {

// What a name that could not be opened says of itself on every console:
// none at all, or a folder's, ending in a slash or backslash; otherwise
// what the console said.
FileTrouble name_trouble(const char* name, FileTrouble said)
{
    if (name[0] == '\0')
        return FileTrouble::no_name;
    char last = name[0];
    for (const char* at = name; *at != '\0'; ++at)
        last = *at;
    return last == '/' || last == '\\' ? FileTrouble::is_folder : said;
}

// What the console says went wrong, or else what the step that failed
// stands for.
FileTrouble reported(const Console& console, FileTrouble otherwise)
{
    const FileTrouble trouble = console.file_trouble();
    return trouble == FileTrouble::none ? otherwise : trouble;
}

// Opens, writes and closes the target; why the print could not be made,
// or none.
template <typename Words> FileTrouble print_to(BasicViewer<Words>& viewer, const char* name)
{
    Console& console = viewer.console;
    FileHandle handle{};
    if (!open_target(console, name, handle))
        return name_trouble(name, reported(console, FileTrouble::cannot_open));
    FileTrouble trouble = write_document(console, handle, printed_bytes(viewer))
                              ? FileTrouble::none
                              : reported(console, FileTrouble::write_failed);
    // A spooler that fails on the text says so when its input is closed.
    if (!console.close_file(handle))
        trouble = reported(console, FileTrouble::write_failed);
    return trouble;
}

template <typename Words> ResumeAt finish_print(BasicViewer<Words>& viewer, uint8_t ended_by)
{
    if (ended_by != field_enter)
        return ResumeAt::redraw_all;
    // The second spare place is never written: the name always ends there.
    const char* name = reinterpret_cast<const char*>(viewer.target_field.places.data());
    viewer.print_trouble = print_to(viewer, name);
    return ResumeAt::redraw_all;
}

} // namespace

template <typename Words> ResumeAt print_document(BasicViewer<Words>& viewer)
{
    clear_page_and_title(viewer);
    viewer.console.set_cursor(print_prompt_row, 0);
    viewer.console.display_string(print_prompt.data());
    return prompt_field(viewer, viewer.target_field, finish_print<Words>);
}

#if SELFDOC_CLASSIC_LAYOUT
template ResumeAt print_document(Viewer&);
template PrintedBytes printed_bytes(const Viewer&);
#endif
#if SELFDOC_LARGE_LAYOUT
template ResumeAt print_document(LargeViewer&);
template PrintedBytesOf<LargeWords> printed_bytes(const LargeViewer&);
#endif

} // namespace selfdoc

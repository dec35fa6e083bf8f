// mkselfdoc: makes self-displaying documents, checks and previews them, and
// reads packed viewers back. Here: the usage, and the dispatch to the
// commands, with no failure left unreported on the way out.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maker/files/standard_streams.h"
#include "maker/front/command_reports.h"
#include "maker/front/commands.h"
#include "maker/front/targets.h"

// The viewers mkselfdoc carries, placed by the build (maker/carried_viewer.S.in).
extern "C" const std::uint8_t selfdoc_linux_x86_64_viewer[];
extern "C" const std::uint8_t selfdoc_linux_x86_64_viewer_end[];
extern "C" const std::uint8_t selfdoc_linux_arm64_viewer[];
extern "C" const std::uint8_t selfdoc_linux_arm64_viewer_end[];
extern "C" const std::uint8_t selfdoc_linux_x86_64_large_viewer[];
extern "C" const std::uint8_t selfdoc_linux_x86_64_large_viewer_end[];
extern "C" const std::uint8_t selfdoc_linux_arm64_large_viewer[];
extern "C" const std::uint8_t selfdoc_linux_arm64_large_viewer_end[];
extern "C" const std::uint8_t selfdoc_dos_viewer[];
extern "C" const std::uint8_t selfdoc_dos_viewer_end[];
extern "C" const std::uint8_t selfdoc_windows_viewer[];
extern "C" const std::uint8_t selfdoc_windows_viewer_end[];
extern "C" const std::uint8_t selfdoc_windows_large_viewer[];
extern "C" const std::uint8_t selfdoc_windows_large_viewer_end[];
extern "C" const std::uint8_t selfdoc_browser_module[];
extern "C" const std::uint8_t selfdoc_browser_module_end[];
extern "C" const std::uint8_t selfdoc_browser_large_module[];
extern "C" const std::uint8_t selfdoc_browser_large_module_end[];
extern "C" const std::uint8_t selfdoc_page_script[];
extern "C" const std::uint8_t selfdoc_page_script_end[];
extern "C" const std::uint8_t selfdoc_page_style[];
extern "C" const std::uint8_t selfdoc_page_style_end[];

namespace selfdoc {
namespace {

constexpr const char* usage_text =
    R"(Usage: mkselfdoc pack INPUT [-o OUTPUT] [--target TARGETS] [--layout LAYOUT] [READING] [--strict]
                     [--quiet] [--lang TAG]
       mkselfdoc check INPUT [--target TARGETS] [--layout LAYOUT] [READING] [--strict] [--quiet]
       mkselfdoc preview INPUT [--keys KEYS | --pages [-o DIR]] [--format FORMAT]
                         [--print-fails WHY] [--target TARGET] [--layout LAYOUT] [READING]
       mkselfdoc unpack VIEWER [-o TEXT] [--encoding cp437|utf8]
       mkselfdoc info VIEWER
       mkselfdoc [COMMAND] --help | mkselfdoc --version

TARGET: host (the default: this machine's Linux viewer), linux-x86_64,
linux-arm64, dos, windows, html; TARGETS: one, a comma list, or all.
READING: [--title TEXT] [--encoding ENC] [--from FROM] [--tabs N|keep] [--wrap N]
FORMAT: text, ansi, attrs, html, svg.
LAYOUT: classic (one 64 KiB segment, 16-bit words) or large (a segment as
large as the document, 32-bit words; not for dos); by default the
classic one where the document fits it, else the large one.

Commands:
  pack     write OUTPUT: a copy of the selfdoc viewer that shows INPUT.
           Warnings are printed as by check; the document is packed all the
           same (but not when the warnings cannot be printed). OUTPUT is
           written beside its final place and renamed into it (a symbolic
           link to a file is replaced, what it points to is kept); a
           character device or a FIFO, or a link to one, is written as it
           is; - writes the program to the standard output, which must not
           be a terminal, and so do /dev/stdout, /dev/fd/N and
           /proc/self/fd/N to their descriptors.
           --target picks the program: a static Linux viewer for x86-64 or
           arm64, an MS-DOS program (NAME.EXE) for a PC with a 386 or later
           or an emulator, a Windows console program (NAME.EXE), or one
           self-contained HTML page (NAME.html); the refusal of a document
           too large names the room that target has.
  check    report everything pack would refuse (errors) and markup that is
           legal but almost surely not meant (warnings), as FILE:LINE:COLUMN;
           the first 100 warnings, then how many more there are. --target
           holds the document to that target's room.
  preview  run the viewer on an in-memory screen, type KEYS, print the
           final 80 x 25 screen: text (UTF-8 glyphs), ansi (with colours),
           attrs (the text, then 25 rows of hex attributes, then the cursor),
           html or svg (a picture of the screen in the VGA colours).
           Printing writes nothing: its files and printers are in memory.
           --print-fails makes every print fail for WHY, to show the status
           row's line for it: cannot-open, no-name, not-found, denied,
           folder, no-reader, write-failed, disk-full, stalled, no-spooler,
           no-printer, spooler-failed.
  unpack   write the document text of a packed viewer or HTML page
           (without its end-of-file line, with LF line ends) to TEXT or the
           standard output; to a terminal only with --encoding utf8, every
           control byte as its glyph.
  info     print a packed viewer's or HTML page's target, title, layout,
           text length, line count, jump marks and the room left for a
           document.

INPUT is a text file, or - for the standard input. LF and CR LF both end
lines; one trailing Ctrl+Z byte is dropped. pack and unpack never replace
their input or the running mkselfdoc.

  --encoding auto   (the default) valid UTF-8 is UTF-8, a UTF-16 byte order
                    mark UTF-16; other bytes are code page 437 or
                    Windows-1252, whichever they show, said in a note
  --encoding ENC    utf8, utf16 (by its byte order mark), cp437, latin1 or
                    cp1252. A character without a code page 437 glyph
                    becomes its nearest form (r for r-caron, (c) for the
                    copyright sign, a square for the rest), with a warning
  --from auto       (the default) plain text when the file has tildes and
                    none reads as meant markup, selfdoc markup otherwise
  --from selfdoc    colour codes, ~~ and jump marks; --from text: no
                    markup, every tilde shows as it stands
  --from terminal   what terminal programs print (MAN_KEEP_FORMATTING=1
                    MANWIDTH=80 man ls): overstrike and colour sequences as
                    colours, other escapes dropped, section headings marked
  --from markdown   laid out for the screen: headings as bars with jump
                    marks, a contents list, wrapped paragraphs, lists,
                    tables, links numbered at the end. auto takes markdown
                    for .md and .markdown files and terminal for input with
                    overstrike or colour sequences
  --tabs N|keep     tab stops every N columns (8), or tabs kept as glyphs
  --wrap N          lines longer than N columns wrapped at their words
  --title TEXT      the title row, UTF-8, at most 78 characters, centred
                    (default: the input's file name)
  --strict          every warning an error: exit 1, nothing written
  --quiet           no warnings or notes printed
  --lang TAG        pack --target html: the page's language (default en)
  pack without -o writes beside INPUT under the target's usual name
  (notes, notes-arm64, NOTES.EXE, notes.exe, notes.html); preview --pages
  prints every page, one file each in DIR with -o (svg needs -o).

KEYS for preview: tokens separated by blanks, named as tmux send-keys names
keys: Up Down Left Right Home End NPage PPage IC DC BSpace Enter Escape Tab
Space F1-F12 KP0-KP9, a single character, with prefixes S- (Shift), C- (Ctrl)
and M- (Alt): S-F1, C-Home, C-c, M-n. Text in single quotes is typed as it
stands: 'needle' (a PC keyboard types ASCII alone, and the prompts take the
characters 0x1C to 0x7F). When the keys run out the preview shows the
screen as it is then; Escape ends it as the viewer quits.
  example: mkselfdoc preview notes.txt --keys "NPage Down F 'intro' Enter"

Exit status: 0 done (check: no errors), 1 a document or file error (or an
output that could not be written), 2 a wrong command line.
)";

struct Command {
    std::string_view name;
    int (*run)(const CommandArguments& args, const Targets& targets);
};

constexpr Command commands[] = {
    {"pack", pack_command},     {"check", check_command}, {"preview", preview_command},
    {"unpack", unpack_command}, {"info", info_command},
};

std::span<const std::uint8_t> carried(const std::uint8_t* begin, const std::uint8_t* end)
{
    return {begin, static_cast<std::size_t>(end - begin)};
}

Targets carried_targets()
{
    CarriedViewers viewers;
    viewers.linux_x86_64 = carried(selfdoc_linux_x86_64_viewer, selfdoc_linux_x86_64_viewer_end);
    viewers.linux_arm64 = carried(selfdoc_linux_arm64_viewer, selfdoc_linux_arm64_viewer_end);
    viewers.linux_x86_64_large =
        carried(selfdoc_linux_x86_64_large_viewer, selfdoc_linux_x86_64_large_viewer_end);
    viewers.linux_arm64_large =
        carried(selfdoc_linux_arm64_large_viewer, selfdoc_linux_arm64_large_viewer_end);
    viewers.dos = carried(selfdoc_dos_viewer, selfdoc_dos_viewer_end);
    viewers.windows = carried(selfdoc_windows_viewer, selfdoc_windows_viewer_end);
    viewers.windows_large = carried(selfdoc_windows_large_viewer, selfdoc_windows_large_viewer_end);
    viewers.html_module = carried(selfdoc_browser_module, selfdoc_browser_module_end);
    viewers.html_large_module = carried(selfdoc_browser_large_module, selfdoc_browser_large_module_end);
    viewers.html_script = carried(selfdoc_page_script, selfdoc_page_script_end);
    viewers.html_style = carried(selfdoc_page_style, selfdoc_page_style_end);
    return built_in_targets(viewers, SELFDOC_HOST_TARGET);
}

bool asks_for_help(const std::string& arg)
{
    return arg == "--help" || arg == "-h";
}

// Whether a command's arguments ask for the help among its options, before
// any "--".
bool command_asks_for_help(const std::vector<std::string>& args)
{
    const auto options_end = std::find(args.begin() + 1, args.end(), "--");
    return std::any_of(args.begin() + 1, options_end, asks_for_help);
}

int dispatch(const std::vector<std::string>& args)
{
    if (args.empty())
        return usage_error("no command given");
    if (asks_for_help(args[0]) || args[0] == "help") {
        print_out(usage_text);
        return exit_ok;
    }
    if (args[0] == "--version") {
        print_out("mkselfdoc " SELFDOC_VERSION "\n");
        return exit_ok;
    }
    for (const Command& command : commands) {
        if (command.name != args[0])
            continue;
        if (command_asks_for_help(args)) {
            print_out(usage_text);
            return exit_ok;
        }
        return command.run({args.begin() + 1, args.end()}, carried_targets());
    }
    return usage_error("unknown command " + args[0]);
}

// The exit status, once every write of the run is known to have gone out.
int checked_exit(int status)
{
    if (const auto failure = standard_output_failure()) {
        print_err("mkselfdoc: ");
        print_err(standard_output_name);
        print_err(": cannot write: ");
        print_err(*failure);
        print_err("\n");
        return status == exit_ok ? exit_failure : status;
    }
    if (standard_error_failed() && status == exit_ok)
        return exit_failure;
    return status;
}

// Nothing ends the program on an exception: running out of memory, or
// anything else, is one line and exit status 1.
int run(int argc, char** argv)
{
    try {
        return dispatch(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        print_err("mkselfdoc: out of memory\n");
    } catch (const std::exception& e) {
        print_err("mkselfdoc: ");
        print_err(e.what());
        print_err("\n");
    } catch (...) {
        print_err("mkselfdoc: an unexpected failure\n");
    }
    return exit_failure;
}

} // namespace
} // namespace selfdoc

int main(int argc, char** argv)
{
    return selfdoc::checked_exit(selfdoc::run(argc, argv));
}
